#!/bin/sh
# The outside programs' include tree (outside/README.md): common/ includes nothing of
# the programs, the programs never include each other, the clamd client stands below
# the bridge, and nothing in outside/ includes the shell's src/. Includes name their
# folder below outside/ ("common/dos_path.h").
# Prints each break as FILE:LINE: reason, and fails when there is one.
#   tools/check_outside_includes.sh [OUTSIDE_DIR]
dir=${1:-$(dirname "$0")/../outside}
cd "$dir" || exit 2

# The folders each folder may include, its own first.
allowed() {
  case $1 in
    common) echo "common" ;;
    reference) echo "reference common" ;;
    testing) echo "testing common" ;;
    clamav/clamd) echo "clamav/clamd common" ;;
    clamav) echo "clamav clamav/clamd common" ;;
    *) echo "" ;;
  esac
}

folder_of() {
  case $1 in
    clamav/clamd/*) echo clamav/clamd ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

status=0
for file in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
  folder=$(folder_of "$file")
  ok=$(allowed "$folder")
  if [ -z "$ok" ]; then
    echo "$file: no program's folder; outside/ holds folders only"
    status=1
    continue
  fi
  out=$(awk -v file="$file" -v folder="$folder" -v ok=" $ok " '
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      path = $0
      sub(/^[^"]*"/, "", path); sub(/".*$/, "", path)
      target = path
      if (target ~ /^clamav\/clamd\//) target = "clamav/clamd"
      else if (target ~ /\//) sub(/\/.*$/, "", target)
      else target = ""
      if (target == "" || index(ok, " " target " ") == 0)
        printf "%s:%d: %s may not include %s\n", file, NR, folder, path
    }' "$file")
  if [ -n "$out" ]; then
    echo "$out"
    status=1
  fi
done
[ $status -eq 0 ] && echo "Outside include tree: common below the programs, no program in another."
exit $status

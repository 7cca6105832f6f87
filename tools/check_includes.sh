#!/bin/sh
# The include tree (README, "The layers"): every include in src/ points at its
# own folder or one below it, and no host or POSIX header appears above pc/.
# Prints each break as FILE:LINE: reason, and fails when there is one.
#   tools/check_includes.sh [SRC_DIR]
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2

# The folders each layer may include, its own first. assets/ (generated art)
# lies below everything; pc/host/ lies beside pc/, reached only by the programs'
# main.cpp, which choose the host.
allowed() {
  case $1 in
    pc/host) echo "pc/host pc assets" ;;
    pc) echo "pc assets" ;;
    base) echo "base pc assets" ;;
    screen) echo "screen base pc assets" ;;
    viruslist) echo "viruslist screen base pc assets" ;;
    scan) echo "scan viruslist screen base pc assets" ;;
    core) echo "core scan viruslist screen base pc assets" ;;
    update) echo "update base pc assets" ;;
    *) echo "" ;;
  esac
}

layer_of() {
  case $1 in
    pc/host/*) echo pc/host ;;
    *) echo "${1%%/*}" ;;
  esac
}

status=0
for file in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
  layer=$(layer_of "$file")
  ok=$(allowed "$layer")
  if [ -z "$ok" ]; then
    echo "$file: folder '$layer' has no place in the tree"
    status=1
    continue
  fi
  if [ "$(basename "$file")" = main.cpp ]; then ok="$ok pc/host"; fi
  out=$(awk -v file="$file" -v layer="$layer" -v ok=" $ok " '
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      path = $0
      sub(/^[^"]*"/, "", path); sub(/".*$/, "", path)
      target = path
      if (target ~ /^pc\/host\//) target = "pc/host"
      else sub(/\/.*$/, "", target)
      if (index(ok, " " target " ") == 0)
        printf "%s:%d: %s may not include %s\n", file, NR, layer, path
      # Above pc/ the machine is all there is of the host.
      else if (path == "pc/host.h" && layer != "pc" && layer != "pc/host")
        printf "%s:%d: %s may not include %s: the machine offers what it needs\n", file, NR, layer, path
    }
    /^[ \t]*#[ \t]*include[ \t]*</ {
      path = $0
      sub(/^[^<]*</, "", path); sub(/>.*$/, "", path)
      # Above pc/ only the C++ library: no header with a ".h" or a folder.
      if (layer != "pc" && layer != "pc/host" && (path ~ /\.h$/ || path ~ /\//))
        printf "%s:%d: host or POSIX header <%s> above pc/\n", file, NR, path
      # The window, terminal and image libraries belong to the hosts.
      if (layer == "pc" && path ~ /^(SDL|ncurses|curses|png\.h)/)
        printf "%s:%d: <%s> belongs in pc/host/\n", file, NR, path
    }' "$file")
  if [ -n "$out" ]; then
    echo "$out"
    status=1
  fi
done
[ $status -eq 0 ] && echo "Include tree: every include points down."
exit $status

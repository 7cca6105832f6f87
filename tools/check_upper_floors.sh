#!/bin/sh
# The upper floors' shape (README, "The layers"): only the shell, the
# composition root, sees the shell (no `Shell&` elsewhere), and keys are values
# handed from reader to caller (no assignable `KeyCode` that a dialog writes
# and another reads). Prints each break as FILE:LINE: reason, and fails when
# there is one.
#   tools/check_upper_floors.sh [SRC_DIR]
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2

status=0
report() {
  if [ -n "$1" ]; then
    echo "$1"
    status=1
  fi
}

shell_refs=$(grep -rnE '\bShell[[:space:]]*&' --include='*.h' --include='*.cpp' . |
  sed 's|^\./||' | grep -vE '^core/shell\.(h|cpp):' | sed 's/$/: a Shell\& below the shell/')
report "$shell_refs"

for layer in screen scan viruslist core update; do
  [ -d "$layer" ] || continue
  shared=$(grep -rnE '(^|[^:[:alnum:]_])KeyCode[[:space:]]*(=[^=]|;|\{)' \
    --include='*.h' --include='*.cpp' "$layer" |
    sed 's/$/: an assignable KeyCode; hand the key on as a value/')
  report "$shared"
done

[ $status -eq 0 ] && echo "Upper floors: no Shell& below the shell, no shared KeyCode."
exit $status

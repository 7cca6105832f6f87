#!/bin/sh
# Starts the shell in a demo folder.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$top/demo"
cd "$top/demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/bin/korvane"
else
  exec "$top/build/bin/korvane" --headless
fi

#!/bin/sh
# make run: the shell in a demo folder. Drive A: is a folder with a few ordinary
# files and two that hold the standard antivirus test string; the reference
# scanner and disinfector stand in the start folder as SCAN.EXE, NETSCAN.EXE and
# CLEAN.EXE. In a window, F1 ("F1:Scan Drive A") scans A:, finds both and offers
# Clean Up, which moves them to the QUARANT folder. Without a display the same
# scan runs unattended, the script answers the Clean Up question, and the shell
# prints the output window's last lines; its exit status 4 says that the scan
# found infected files, as the demo expects.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$top" && cd "${KORVANE_BIN_DIR:-build/bin}" && pwd)
demo="$top/demo"
drive="$demo/A"

mkdir -p "$drive/LETTERS"
printf 'Shopping: bread, milk, diskettes.\r\n' > "$drive/NOTES.TXT"
printf 'Dear Ann,\r\nthe reports are in the usual folder.\r\n' > "$drive/LETTERS/ANN.TXT"
printf 'MZ a harmless little program\r\n' > "$drive/EDITOR.EXE"
printf 'MZ another harmless program\r\n' > "$drive/CALC.COM"
# The test string is put together here from pieces, so that no file of the
# repository holds it.
head='X5O!P%@AP[4\PZX54(P^)7CC)7}$'
middle='EICAR-STANDARD-'
tail='ANTIVIRUS-TEST-FILE!$H+H*'
printf '%s%s%s\r\n' "$head" "$middle" "$tail" > "$drive/GAME.COM"
printf '%s%s%s' "$head" "$middle" "$tail" > "$drive/SETUP.EXE"

for program in SCAN NETSCAN; do ln -sf "$bin/korvane-scan" "$demo/$program.EXE"; done
ln -sf "$bin/korvane-clean" "$demo/CLEAN.EXE"

cd "$demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A display that cannot be opened falls through to the unattended scan.
  status=0
  "$bin/korvane" --window --drive "A=$drive" || status=$?
  [ "$status" -ne 2 ] && exit "$status"
fi
echo "No display: scanning drive A: unattended."
cat > "$demo/unattended.keys" <<'KEYS'
# Yes to "VIRUS DETECTED! Execute Clean Up sequence?"; then the script has run
# out and the shell ends. Every line of the run is printed as it comes.
key y
KEYS
status=0
"$bin/korvane" --headless --keys unattended.keys --drive "A=$drive" /AUTO=A || status=$?
[ "$status" -ne 4 ] && exit "$status"
echo "Quarantined in $demo/QUARANT:"
ls "$demo/QUARANT"

#!/usr/bin/env bash
# The main job as a user does it: an installed program on a real X server,
# started in an empty folder, Enter pressed with real X input, both files
# checked byte for byte. Usage: end_to_end.sh PROGRAM
set -euo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_x_session

mkdir "$work/folder"
cd "$work/folder"
before=$(date '+%Y-%m-%d@%H:%M:%S')
"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --name '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"
xdotool windowfocus --sync "$window"
xdotool key Return
timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after Enter"
wait "$app" || fail "the program ended with status $?"
app=
after=$(date '+%Y-%m-%d@%H:%M:%S')

expected_saved=$'MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1'
[ "$(cat "Save Config.txt")" == "$expected_saved" ] || fail "Save Config.txt holds: $(od -c "Save Config.txt")"
[ "$(stat -c %s "Save Config.txt")" -eq 43 ] || fail "Save Config.txt is not 43 bytes"

[ "$(stat -c %s setting.txt)" -eq 93 ] || fail "setting.txt is not 93 bytes"
stamp=$(sed -n 's/^DateTime=\(.*\)\r$/\1/p' setting.txt)
[[ "$stamp" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}@[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "bad stamp '$stamp'"
[[ ! "$stamp" < "$before" && ! "$stamp" > "$after" ]] || fail "stamp $stamp is not between $before and $after"
expected_setting="$expected_saved"$'\r\n'"DateTime=$stamp"$'\r\nTimeStampLogoTXT=@'
cmp -s setting.txt <(printf '%s' "$expected_setting") || fail "setting.txt holds: $(od -c setting.txt)"
[ "$(ls -A | wc -l)" -eq 2 ] || fail "the folder holds more than the two files: $(ls -A)"
echo "PASS: both files written byte for byte ($stamp)"

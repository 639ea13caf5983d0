#!/usr/bin/env bash
# The main job as a user does it: an installed program on a real X server,
# started in an empty folder, its group boxes checked on a screenshot, Enter
# pressed with real X input, both files checked byte for byte. Then a start on
# an 800x600 screen, where the window must fit and its buttons take clicks.
# Usage: end_to_end.sh PROGRAM
set -euo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

# colour_at X Y: the screen's pixel there, as #RRGGBB.
colour_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_x_session

mkdir "$work/folder"
cd "$work/folder"
before=$(date '+%Y-%m-%d@%H:%M:%S')
"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --name '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"

# Inside each group box, and behind a radio button right of its caption, the
# window's sky blue: points in the window, as the layout places them.
eval "$(xdotool getwindowgeometry --shell "$window")"
for point in "664 338" "838 355" "232 338" "318 355" "664 170" "846 187"; do
    read -r x y <<<"$point"
    for _ in $(seq 50); do
        colour=$(colour_at $((X + x)) $((Y + y)))
        [ "$colour" = "#A6CAF0" ] && break
        sleep 0.1
    done
    [ "$colour" = "#A6CAF0" ] || fail "the window shows $colour at $x,$y, not sky blue"
done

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
echo "PASS: group boxes sky blue, both files written byte for byte ($stamp)"

# On a screen smaller than the designed window, the window fits the screen
# and "Default setting", partly scrolled out of view, takes a click.
cd /
stop_x_session
XVFB_SCREEN=800x600x24 start_x_session
mkdir "$work/folder"
cd "$work/folder"
"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --name '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear on the small screen"
eval "$(xdotool getwindowgeometry --shell "$window")"
((X >= 0 && Y >= 0 && X + WIDTH <= 800 && Y + HEIGHT <= 600)) ||
    fail "the window lies at $X,$Y, ${WIDTH}x$HEIGHT, outside the 800x600 screen"
xdotool mousemove --window "$window" 690 504 click 1
timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after a click on Default setting"
wait "$app" || fail "the program ended with status $?"
app=
[ "$(cat "Save Config.txt")" == "$expected_saved" ] || fail "Save Config.txt holds: $(od -c "Save Config.txt")"
echo "PASS: the window fits an 800x600 screen and its buttons take clicks"

#!/usr/bin/env bash
# The Windows program as a user gets it: the zip unpacked into a folder of its
# own, and the program in it started under Wine, in a new prefix, on an X
# server, in a folder elsewhere whose name is not ASCII, as a double click in
# that folder would start it. Return writes both files byte for byte, with
# CR LF; the next start in a folder holding a Save Config.txt written by hand
# shows that selection, which Return writes, and so does a start from elsewhere
# with that folder on the command line; "Change folder…" opens a folder
# chooser; a Save Config.txt of one line brings the error box, titled after
# the program file.
# Usage: windows_end_to_end.sh ZIP
set -euo pipefail
zip=$(realpath "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
start_x_session
# Wine reads the folder names in the locale's character set.
export LANG=C.UTF-8
start_wine "$work/prefix" >/dev/null 2>&1
trap 'stop_wine; stop_x_session' EXIT

mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
program=$work/unzipped/action-dvr-setup.exe

# start_in FOLDER TITLE [ARGUMENT...]: starts the program in FOLDER with the
# arguments and sets window to its window named TITLE, once that is shown.
start_in() {
    local title=$2
    cd "$1"
    shift 2
    wine "$program" "$@" &
    app=$!
    # Wine's windows come and go while it starts, and xdotool gives up on one
    # that went while it looked.
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1) || true
        [ -z "$window" ] || return 0
        sleep 0.2
    done
    fail "no window '$title' appeared in $PWD"
}

# press_return: presses Return in the window and waits for the program to end.
press_return() {
    xdotool windowfocus --sync "$window" key Return
    timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after Return"
    wait "$app" || fail "the program ended with status $?"
    app=
}

title='MTX-472L Action DVR Setup Ver1\.0'
card="$work/Karte für Ü 日本"
mkdir "$card"
before=$(date '+%Y-%m-%d@%H:%M:%S')
start_in "$card" "$title"
press_return
after=$(date '+%Y-%m-%d@%H:%M:%S')
expected_saved=$'MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1'
cmp -s "Save Config.txt" <(printf '%s' "$expected_saved") ||
    fail "Save Config.txt holds: $(od -c "Save Config.txt")"
stamp=$(sed -n 's/^DateTime=\(.*\)\r$/\1/p' setting.txt)
[[ ! "$stamp" < "$before" && ! "$stamp" > "$after" ]] || fail "stamp '$stamp' is not between $before and $after"
cmp -s setting.txt <(printf '%s\r\nDateTime=%s\r\nTimeStampLogoTXT=@' "$expected_saved" "$stamp") ||
    fail "setting.txt holds: $(od -c setting.txt)"
[ "$(ls -A | wc -l)" -eq 2 ] || fail "the folder holds more than the two files: $(ls -A)"
echo "PASS: Return wrote both files byte for byte in a folder named '$(basename "$card")' ($stamp)"

mkdir "$work/restored"
printf 'MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n' >"$work/restored/Save Config.txt"
# A restored selection shows in the caption as well.
start_in "$work/restored" 'Action DVR Setup Ver1\.0'
press_return
expected_saved=$'MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0'
cmp -s "Save Config.txt" <(printf '%s' "$expected_saved") ||
    fail "Save Config.txt holds: $(od -c "Save Config.txt")"
head -c ${#expected_saved} setting.txt | cmp -s - <(printf '%s' "$expected_saved") ||
    fail "setting.txt holds: $(od -c setting.txt)"
echo "PASS: the next start showed the selection written by hand, and Return wrote it"

# The folder given on the command line, as Windows names it, from elsewhere:
# its selection is shown and the files go there.
rm "$work/restored/setting.txt"
mkdir "$work/elsewhere"
start_in "$work/elsewhere" 'Action DVR Setup Ver1\.0' "$(windows_path "$work/restored")"
press_return
head -c ${#expected_saved} "$work/restored/setting.txt" | cmp -s - <(printf '%s' "$expected_saved") ||
    fail "setting.txt in the folder given holds: $(od -c "$work/restored/setting.txt")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written where it was started"
echo "PASS: a folder given on the command line was restored and written"

# "Change folder…", the last Tab stop, opens the folder chooser; Escape
# leaves the folder as it was.
# Wine's own folder chooser keeps its title, "Select Folder"; Windows takes ours.
chooser_title='^(Choose the folder to save into|Select Folder)$'
mkdir "$work/chooser"
start_in "$work/chooser" "$title"
xdotool windowfocus --sync "$window" key shift+Tab space
for _ in $(seq 100); do
    chooser=$(xdotool search --onlyvisible --name "$chooser_title" 2>/dev/null | head -1) || true
    [ -z "$chooser" ] || break
    sleep 0.2
done
[ -n "$chooser" ] || fail "Change folder opened no folder chooser"
xdotool windowfocus --sync "$chooser" key Escape
for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$chooser_title" >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool windowfocus --sync "$window" key Tab
press_return
[ -s "$work/chooser/setting.txt" ] || fail "after the chooser was cancelled, nothing was written where it started"
echo "PASS: Change folder opened the folder chooser, and cancelling it kept the folder"

mkdir "$work/one-line"
printf 'MotionSensitivity=0\r\n' >"$work/one-line/Save Config.txt"
start_in "$work/one-line" action-dvr-setup
kill "$app"
wait "$app" 2>/dev/null || true
app=
echo "PASS: a one-line Save Config.txt brought the error box titled 'action-dvr-setup'"

#!/usr/bin/env bash
# Cards as they come and go, with the installed program on a real X server:
# a FUSE card whose driver is stopped must not hold up "Change folder…", which
# leaves nothing in the home folder; a card mounted while the window is open
# is offered, and taking it makes the next press write there. Every mount is
# made in a mount namespace of the test's own, over a /media of its own, so
# that no other program on the machine meets the stopped driver.
# Usage: cards.sh PROGRAM
set -euo pipefail
program=$1

if [ -z "${CARDS_NAMESPACE:-}" ]; then
    if [ "$(id -u)" != 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
        echo "SKIP: mounting cards needs root and a mount namespace of the test's own"
        exit 77
    fi
    # With a session bus of its own too: where dbus-x11 is installed, an X
    # program without one launches one, with its files in the home folder.
    CARDS_NAMESPACE=1 exec unshare --mount --propagation private dbus-run-session -- "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

# ended PID: waits up to 20 s for the process to end.
ended() {
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_x_session
mount -t tmpfs tmpfs /media
cards=/media/tester
mkdir -p "$cards/STOPPED" "$cards/CARD7"

# The card whose driver stops: fusefat runs in the background of its own.
truncate -s 40M "$work/stopped.img"
mkfs.vfat -F 32 "$work/stopped.img" >/dev/null
fusefat -o rw+ "$work/stopped.img" "$cards/STOPPED" >/dev/null
driver=
for process in /proc/[0-9]*; do
    { tr '\0' '\n' <"$process/cmdline"; } 2>/dev/null | grep -qxF "$work/stopped.img" &&
        driver=${process#/proc/} && break
done
[ -n "$driver" ] || fail "the FUSE card's driver was not found"
resume() {
    kill -CONT "$driver" 2>/dev/null || true
    fusermount -uz "$cards/STOPPED" 2>/dev/null || true
    stop_x_session
}
trap resume EXIT

# open_chooser LIMIT_MS KEY...: presses KEYs in the window, which reach
# "Change folder…", and waits up to LIMIT_MS for the chooser; sets chooser to
# it and took to the milliseconds it took.
open_chooser() {
    local limit=$1 started
    shift
    xdotool windowfocus --sync "$window"
    started=$(date +%s%N)
    xdotool key "$@"
    chooser=$(timeout "$((limit / 1000)).$(printf %03d $((limit % 1000)))" \
        xdotool search --sync --name '^Choose the folder to save into$') || return 1
    took=$((($(date +%s%N) - started) / 1000000))
}

# create_and_end: the stopped card's driver resumes first (a thread left
# asking it would keep LeakSanitizer's check at exit from ever ending), then
# Create, from the keyboard, ends the program.
create_and_end() {
    kill -CONT "$driver"
    xdotool windowfocus --sync "$window"
    xdotool key Tab Return
    ended "$app" || fail "the program did not end after Create"
    wait "$app" || fail "the program ended with status $?"
    app=
}

mkdir "$work/home" "$work/start" "$work/chosen"
chosen_saved=$'MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0'
printf '%s' "$chosen_saved" >"$work/chosen/Save Config.txt"
cd "$work/start"
HOME=$work/home "$program" &
app=$!
window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"
# The chooser within 2 s, or within a second more than it takes here with no
# card stopped, where a machine under load or a sanitizer's build takes
# longer than that by itself.
open_chooser 20000 shift+Tab space || fail "no folder chooser after Change folder"
limit=$((took + 1000 > 2000 ? took + 1000 : 2000))
xdotool windowfocus --sync "$chooser"
xdotool key Escape
kill -STOP "$driver"
open_chooser "$limit" space ||
    fail "no folder chooser within $limit ms of Change folder, with a card whose driver is stopped"
echo "PASS: the folder chooser opened after $took ms with a card stopped (limit $limit ms)"
# The window answers: the folder typed is taken, and its selection shown.
xdotool windowfocus --sync "$chooser"
xdotool type --delay 5 "$work/chosen"
xdotool key Return
for _ in $(seq 50); do
    xdotool search --name '^Action DVR Setup Ver1\.0$' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --name '^Action DVR Setup Ver1\.0$' >/dev/null 2>&1 ||
    fail "the chosen folder's selection is not shown"
create_and_end
[ "$(head -c 43 "$work/chosen/setting.txt")" == "$chosen_saved" ] ||
    fail "setting.txt in the chosen folder holds: $(od -c "$work/chosen/setting.txt")"
[ -z "$(ls -A "$work/home")" ] ||
    fail "the folder chooser wrote into the home folder: $(ls -A "$work/home")"
echo "PASS: the chooser answered beside a stopped card, and left the home folder empty"
kill -STOP "$driver"

# Browsed into the folder that holds the stopped card by hand, the chooser
# still answers: it lists the card without asking it, and closes.
mkdir "$work/start3"
cd "$work/start3"
HOME=$work/home "$program" &
app=$!
window=$(timeout 20 xdotool search --sync --name '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"
open_chooser "$limit" shift+Tab space || fail "no folder chooser within $limit ms"
xdotool windowfocus --sync "$chooser"
xdotool type --delay 5 "$cards/"
sleep 1
xdotool key Escape
sleep 0.2
xdotool key Escape
gone=false
for _ in $(seq $((limit / 100))); do
    xdotool search --name '^Choose the folder to save into$' >/dev/null 2>&1 || { gone=true; break; }
    sleep 0.1
done
$gone || fail "the chooser froze, browsed into the folder that holds a stopped card"
create_and_end
echo "PASS: browsed into the folder that holds a stopped card, the chooser answered and closed"
kill -STOP "$driver"

# Started in the folder that holds the stopped card, the chooser opens
# elsewhere, for Qt's would wait for the card when it closes; cancelled, it
# leaves the window as it was.
cd "$cards"
HOME=$work/home "$program" &
app=$!
window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"
open_chooser "$limit" shift+Tab space ||
    fail "no folder chooser within $limit ms in the folder that holds a stopped card"
xdotool windowfocus --sync "$chooser"
xdotool key Escape
for _ in $(seq 20); do
    xdotool search --name '^Choose the folder to save into$' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --name '^Choose the folder to save into$' >/dev/null 2>&1 ||
    fail "the window hung as the chooser closed beside a stopped card"
create_and_end
[ -f "$cards/Save Config.txt" ] || fail "Cancel changed the folder: $(ls -A "$cards")"
echo "PASS: in the folder beside a stopped card, the chooser opened, closed and left the folder"

# A card put in while the window is open: offered within 2 s, before
# "Change folder…" in the Tab order; taken, the next press writes there.
mkdir "$work/start2"
cd "$work/start2"
HOME=$work/home "$program" &
app=$!
window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"
mount -t tmpfs -o size=1m tmpfs "$cards/CARD7"
sleep 2
[ -z "$(ls -A "$cards/CARD7")" ] || fail "something was written onto the card before it was taken"
xdotool windowfocus --sync "$window"
xdotool key shift+Tab shift+Tab space Return
ended "$app" || fail "the card put in was not offered, or taking it and Enter did not save"
wait "$app" || fail "the program ended with status $?"
app=
[ -f "$cards/CARD7/setting.txt" ] && [ -f "$cards/CARD7/Save Config.txt" ] ||
    fail "the card holds: $(ls -A "$cards/CARD7")"
[ -z "$(ls -A "$work/start2")" ] || fail "files were written where it was started"
umount "$cards/CARD7"
echo "PASS: a card mounted while the window was open was offered, and the files went there"

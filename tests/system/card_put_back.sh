#!/usr/bin/env bash
# A memory card pulled out and put back while the window is open, as a camera
# owner does it: a FAT card image mounted through FUSE (fusefat), as some card
# readers are. The card unmounts while the window is open; mounted again, the
# next press writes both files onto it. With the card's driver killed under
# the window, the press says so in a box and the window stays; mounted again,
# the next press writes onto the card.
# Usage: card_put_back.sh PROGRAM
set -euo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
if ! [ -r /dev/fuse ] || ! [ -w /dev/fuse ]; then
    echo "SKIP: /dev/fuse cannot be opened here, so no card can be mounted through FUSE"
    exit 77
fi

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_x_session
card=$work/CARD4
mkdir "$card" "$work/elsewhere"
trap 'fusermount -uz "$card" 2>/dev/null || true; stop_x_session' EXIT
truncate -s 40M "$work/card.img"
mkfs.vfat -F 32 -n CARD4 "$work/card.img" >/dev/null
# mount_card: the card's driver in the foreground of a job of ours, whose
# process is $driver; returns once the card is mounted.
mount_card() {
    fusefat -f -o rw+ "$work/card.img" "$card" &
    driver=$!
    for _ in $(seq 100); do mountpoint -q "$card" && return; sleep 0.1; done
    fail "the card could not be mounted"
}
old=$'MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0'

# start_on_card: the program started on the card from another folder, as a
# folder action starts it; returns once its window shows the card's selection.
start_on_card() {
    (cd "$work/elsewhere" && exec "$program" "$card") &
    app=$!
    window=$(window_named 20 '^Action DVR Setup Ver1\.0$') ||
        fail "the window did not appear with the card's selection"
}

# press_create: Return in the window, which has the focus on "Create
# configuration file" from the start.
press_create() {
    xdotool windowfocus --sync "$window"
    xdotool key Return
}

# saved_on_card WHAT: both files are on the card, with the card's old
# selection, and the program has ended.
saved_on_card() {
    timeout 20 tail --pid="$app" -f /dev/null || fail "$1: the window did not close"
    wait "$app" || fail "$1: the program ended with status $?"
    [ "$(cat "$card/Save Config.txt")" = "$old" ] ||
        fail "$1: Save Config.txt on the card holds '$(cat "$card/Save Config.txt")'"
    [ "$(head -c 43 "$card/setting.txt")" = "$old" ] && grep -q '^DateTime=' "$card/setting.txt" ||
        fail "$1: setting.txt on the card does not hold the selection and the date and time"
}

mount_card
printf '%s' "$old" >"$card/Save Config.txt"
start_on_card
fusermount -u "$card" || fail "the card could not be unmounted while the window was open"
mount_card
press_create
saved_on_card "put back"
echo "PASS: the card unmounts while the window is open; put back, a press writes both files onto it"

rm "$card/setting.txt"
start_on_card
kill -KILL "$driver"
press_create
box=$(window_named 20 '^Action-dvr-setup$' --onlyvisible) && [ -n "$box" ] ||
    fail "no error box said that the card is gone"
kill -0 "$app" || fail "the program ended though nothing was saved"
fusermount -uz "$card"
mount_card
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do xdotool search --name '^Action-dvr-setup$' >/dev/null 2>&1 || break; sleep 0.1; done
press_create
saved_on_card "driver killed, mounted again"
echo "PASS: with the card's driver killed the press says so and the window stays; mounted again, a press writes onto it"

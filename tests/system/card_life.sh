#!/usr/bin/env bash
# A card's life beside the open window, as a camera owner meets it: in before
# the start, used, taken out and put back, swapped for another, stopped, and
# named in bytes that are no UTF-8. The real program on a real X server, read
# as a screen reader reads it, with real mounts: tmpfs cards and FAT cards
# through FUSE, in a mount namespace of the test's own, over a /media of its
# own, so that no other program on the machine meets a stopped card.
# Usage: card_life.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1

if [ -z "${CARD_LIFE_NAMESPACE:-}" ]; then
    if [ "$(id -u)" != 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
        echo "SKIP: mounting cards needs root and a mount namespace of the test's own"
        exit 77
    fi
    if ! [ -r /dev/fuse ] || ! [ -w /dev/fuse ]; then
        echo "SKIP: /dev/fuse cannot be opened here, so no card can be mounted through FUSE"
        exit 77
    fi
    CARD_LIFE_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi
if [ -z "${CARD_LIFE_SESSION:-}" ]; then
    # A session bus of its own, on which the accessibility bus starts on
    # demand. Its socket goes into the runtime folder, else into the home
    # folder's cache, where every other session of the same user would
    # replace it: the runtime folder is one of the test's own.
    CARD_LIFE_SESSION=1 XDG_RUNTIME_DIR=$(mktemp -d) exec dbus-run-session -- "$0" "$@"
fi

source "$here/../support/xvfb.sh"
start_x_session
# Whatever ends the driver, no card's driver is left stopped and no card
# mounted: a stopped one would hold whoever asks it for ever.
resume_cards() {
    for process in /proc/[0-9]*; do
        { tr '\0' '\n' <"$process/cmdline"; } 2>/dev/null | grep -q "^$work/" &&
            { kill -CONT "${process#/proc/}" 2>/dev/null || true; }
    done
    # The file system's type follows the "-" that ends the optional fields.
    awk '{ for (i = 7; $i != "-"; i++); if ($(i + 1) ~ /^fuse/ && $5 ~ /^\/media\//) print $5 }' \
        /proc/self/mountinfo |
        while read -r point; do fusermount -uz "$(printf '%b' "$point")" 2>/dev/null || true; done
    stop_x_session
    rm -rf "$XDG_RUNTIME_DIR"
}
trap resume_cards EXIT
mount -t tmpfs tmpfs /media
PYTHONPATH="$here/../support" /usr/bin/python3 "$here/card_life.py" "$program" "$work"

#!/usr/bin/env bash
# The program on a scaled desktop (Qt's QT_SCALE_FACTOR and
# QT_SCREEN_SCALE_FACTORS) on an X server: where the window scaled so does not
# fit the screen, it is the designed one at the largest scale that fits, whole
# and with nothing to scroll, but never below the designed pixels; where it
# fits, the designed one at the desktop's scale.
# Usage: scaled_desktop.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
status=0
export QT_QPA_PLATFORM=xcb
while read -r screen setting expected; do
    XVFB_SCREEN=${screen}x24 start_x_session
    cd "$work"
    env "$setting" "$program" 2>/dev/null &
    app=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^MTX-472L Action DVR Setup Ver1\.0$' 2>/dev/null | head -1) || true
        [ -z "$window" ] || break
        sleep 0.1
    done
    size=
    [ -z "$window" ] || size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    stop_x_session
    app=
    trap - EXIT
    # Qt rounds the corners of a window at a fractional scale by a pixel or two.
    if [ -z "$size" ] || ! awk -v got="$size" -v want="$expected" 'BEGIN {
            split(got, g, "x"); split(want, w, "x")
            exit !((g[1] - w[1])^2 <= 4 && (g[2] - w[2])^2 <= 4) }'; then
        echo "FAIL: on $screen with $setting the window is '$size', not about $expected" >&2
        status=1
    else
        echo "PASS: on $screen with $setting the window is $size"
    fi
done <<CASES
1366x768 QT_SCALE_FACTOR=2 1177x768
1280x1024 QT_SCREEN_SCALE_FACTORS=1.5 1280x835
1920x1080 QT_SCALE_FACTOR=1.5 1394x909
800x600 QT_SCALE_FACTOR=2 800x600
CASES
exit $status

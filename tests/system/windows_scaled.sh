#!/usr/bin/env bash
# The Windows program at 120, 144 and 192 dots per inch, on screens of
# 1280x1024 and 1920x1080, under Wine on an X server: the window's rectangle
# as Windows reports it is the designed one scaled where that fits the work
# area, and else as much of it as fits, moved just far enough to lie inside.
# Usage: windows_scaled.sh PROGRAM PROBE (windows_probe.exe)
set -euo pipefail
program=$(realpath "$1")
probe=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/../support/wine.sh"
status=0

# expected_rect DPI WORK_AREA: the designed 181,142 929x606 scaled to DPI and
# fitted to WORK_AREA ("X,Y WIDTHxHEIGHT"), as Windows would report it.
expected_rect() {
    awk -v dpi="$1" -v area="$2" 'function round(x) { return int(x + 0.5) }
        function clamp(v, low, high) { return v < low ? low : v > high ? high : v }
        BEGIN {
            split(area, a, /[, x]/); r = dpi / 96
            w = round(929 * r); h = round(606 * r)
            w = w < a[3] ? w : a[3]; h = h < a[4] ? h : a[4]
            printf "%d,%d %dx%d\n", clamp(round(181 * r), a[1], a[1] + a[3] - w),
                clamp(round(142 * r), a[2], a[2] + a[4] - h), w, h
        }'
}

for screen in 1280x1024 1920x1080; do
    XVFB_SCREEN=${screen}x24 start_x_session
    start_wine "$work/prefix" >/dev/null 2>&1
    cd "$work"
    for dpi in 96 120 144 192; do
        # Windows reads the scale when a session starts: a new one, kept for
        # the program's start, once the setting is saved.
        wineserver --kill
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        wineserver --wait
        wineserver --persistent
        wine "$program" &
        app=$!
        window=
        for _ in $(seq 300); do
            window=$(xdotool search --onlyvisible --name '^MTX-472L Action DVR Setup Ver1\.0$' 2>/dev/null | head -1) || true
            [ -z "$window" ] || break
            sleep 0.2
        done
        # The window settles once its frame is known.
        sleep 1
        area=$(wine "$probe" workarea | tr -d '\r')
        outer=$(wine "$probe" rect 'MTX-472L Action DVR Setup Ver1.0' | tr -d '\r')
        expected=$(expected_rect "$dpi" "$area")
        kill "$app"
        wait "$app" 2>/dev/null || true
        app=
        if [ -z "$window" ] || [ "$outer" != "$expected" ]; then
            echo "FAIL: at $dpi dpi on $screen (work area $area) the window is '$outer', not $expected" >&2
            status=1
        else
            echo "PASS: at $dpi dpi on $screen (work area $area) the window is $outer"
        fi
    done
    stop_wine
    stop_x_session
    trap - EXIT
done
exit $status

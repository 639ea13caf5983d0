#!/usr/bin/env bash
# The Windows program at 96, 120, 144 and 192 dots per inch, under Wine on an
# X server, on screens of 1366x768, 1280x1024 and 1920x1080, each with a
# taskbar 40 pixels high along its bottom edge: the window's rectangle as
# Windows reports it is the designed one scaled where that fits the work area;
# else the designed one at the largest scale that fits, its client area (the
# designed one at the screen's own scale, whose controls show with no scroll
# bar) scaled whole in the frame Windows draws, moved just far enough to lie
# inside; never below 96 dpi's pixels, where it scrolls instead. On the
# 1366x768 screen the help box, started as from Explorer at the window's
# scale, fits as well.
# Usage: windows_scaled.sh PROGRAM PROBE (windows_probe.exe)
set -euo pipefail
program=$(realpath "$1")
probe=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/../support/wine.sh"
status=0
taskbar=40

# expected DPI WORK_AREA FRAME: the rectangle ("X,Y WIDTHxHEIGHT") of the
# designed 181,142 929x606 at DPI in the work area ("X,Y WIDTHxHEIGHT") with a
# frame of FRAME ("WIDTHxHEIGHT") device pixels, and the scale it is shown at.
expected() {
    awk -v dpi="$1" -v area="$2" -v frame="$3" 'function round(x) { return int(x + 0.5) }
        function clamp(v, low, high) { return v < low ? low : v > high ? high : v }
        BEGIN {
            split(area, a, /[, x]/); split(frame, f, "x"); own = dpi / 96
            cw = 929 - f[1] / own; ch = 606 - f[2] / own
            s = (a[3] - f[1]) / cw; if ((a[4] - f[2]) / ch < s) s = (a[4] - f[2]) / ch
            s = clamp(s, 1, own)
            w = round(cw * s + f[1]); h = round(ch * s + f[2])
            w = w < a[3] ? w : a[3]; h = h < a[4] ? h : a[4]
            printf "%d,%d %dx%d %.6f\n", clamp(round(181 * s), a[1], a[1] + a[3] - w),
                clamp(round(142 * s), a[2], a[2] + a[4] - h), w, h, s
        }'
}

for screen in 1366x768 1280x1024 1920x1080; do
    XVFB_SCREEN=${screen}x24 start_x_session
    # A taskbar's share of the screen, as a desktop's panel claims it.
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, ${screen%x*}, $((${screen#*x} - taskbar))"
    xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 0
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
        client=$(wine "$probe" client 'MTX-472L Action DVR Setup Ver1.0' | tr -d '\r')
        kill "$app"
        wait "$app" 2>/dev/null || true
        app=
        frame=$(awk -v outer="$outer" -v client="$client" 'BEGIN {
            split(outer, o, /[, x]/); split(client, c, "x"); printf "%dx%d", o[3] - c[1], o[4] - c[2] }')
        read -r position size scale < <(expected "$dpi" "$area" "$frame")
        rect="$position $size"
        # Where it is not scaled below the designed pixels, the client area
        # holds the controls' extent, 857x561, at that scale: nothing scrolls.
        holds=$(awk -v client="$client" -v s="$scale" -v area="$area" 'BEGIN {
            split(client, c, "x"); split(area, a, /[, x]/)
            print (s == 1 && (a[3] < 929 || a[4] < 606)) || (c[1] >= 857 * s && c[2] >= 561 * s) }')
        # The help box, started as from Explorer, fits the work area too.
        help_box=
        if [ "$screen" = 1366x768 ]; then
            wine "$probe" start detached "$(windows_path "$program")" --help >/dev/null &
            starter=$!
            for _ in $(seq 300); do
                box=$(xdotool search --onlyvisible --name '^action-dvr-setup$' 2>/dev/null | head -1) || true
                [ -z "$box" ] || break
                sleep 0.2
            done
            sleep 1
            help_box=$(wine "$probe" rect action-dvr-setup | tr -d '\r')
            [ -z "$box" ] || xdotool windowfocus --sync "$box" key Return
            wait "$starter" || true
            inside=$(awk -v box="$help_box" -v area="$area" 'BEGIN {
                split(box, b, /[, x]/); split(area, a, /[, x]/)
                print (b[3] > 0 && b[1] >= a[1] && b[2] >= a[2] && b[1] + b[3] <= a[1] + a[3] && b[2] + b[4] <= a[2] + a[4]) }')
            if [ "$inside" != 1 ]; then
                echo "FAIL: at $dpi dpi on $screen (work area $area) the help box is '$help_box'" >&2
                status=1
            fi
        fi
        if [ -z "$window" ] || [ "$outer" != "$rect" ] || [ "$holds" != 1 ]; then
            echo "FAIL: at $dpi dpi on $screen (work area $area) the window is '$outer' with a client area of '$client', not $rect at a scale of $scale" >&2
            status=1
        else
            echo "PASS: at $dpi dpi on $screen (work area $area) the window is $outer, at a scale of $scale${help_box:+; the help box is $help_box}"
        fi
    done
    stop_wine
    stop_x_session
    trap - EXIT
done
exit $status

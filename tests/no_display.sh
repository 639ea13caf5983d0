#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line and
# ends with status 1. Usage: no_display.sh PROGRAM
set -uo pipefail
program=$1
expected="action-dvr-setup: no display could be opened; start it from a graphical desktop session."
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

status=0
for display in "" ":4097"; do
    if [ -z "$display" ]; then
        message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
    else
        message=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1 >/dev/null)
    fi
    code=$?
    if [ "$code" -ne 1 ] || [ "$message" != "$expected" ]; then
        echo "FAIL with DISPLAY='$display': status $code, said:"$'\n'"$message" >&2
        status=1
    fi
done
[ -z "$(ls -A)" ] || { echo "FAIL: files were written: $(ls -A)" >&2; status=1; }
[ $status -ne 0 ] || echo "PASS: one clear line and status 1, with no display and with a display nobody serves"
exit $status

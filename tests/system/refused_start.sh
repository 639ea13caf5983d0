#!/usr/bin/env bash
# A start the program refuses, on a real X server, as from a file manager or
# a desktop shortcut, where nobody reads standard error: the line it prints
# there also appears in an error box titled after the program, with a full
# stop where the sentence needs one, and no other window; once the box is
# dismissed the program ends with status 2. Usage: refused_start.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${IN_OWN_SESSION:-}" ]; then
    # A session bus of its own, on which the accessibility bus starts on demand.
    IN_OWN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
program=$(realpath "$1")
source "$here/../support/xvfb.sh"
start_x_session
cd "$work"
touch "$work/a file"
status=0

# Each case: what it is|its arguments, split at ";"|the lines on stderr|the
# box's text, "\n" between lines.
while IFS='|' read -r case arguments line box; do
    IFS=';' read -ra arguments <<<"$arguments"
    line=${line//\\n/$'\n'} box=${box//\\n/$'\n'}
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "${arguments[@]}" 2>"$work/stderr" &
    app=$!
    text=$(PYTHONPATH="$here/../support" /usr/bin/python3 "$here/../support/alert_text.py" \
        "$(basename "$program")") || true
    box_window=$(window_named 10 '^action-dvr-setup$' --onlyvisible) || true
    others=$(xdotool search --onlyvisible --name 'Action DVR' || true)
    [ -n "$box_window" ] && xdotool windowfocus --sync "$box_window" key Return
    code=0
    timeout 10 tail --pid="$app" -f /dev/null && wait "$app" || code=$?
    app=
    said=$(grep -v '^QStandardPaths' "$work/stderr" || true)
    if [ "$text" != "$box" ] || [ -z "$box_window" ] || [ -n "$others" ] || [ "$code" -ne 2 ] ||
        [ "$said" != "action-dvr-setup: $line" ]; then
        echo "FAIL: $case: status $code; the box said '$text'; other windows: '$others'; stderr said:"$'\n'"$said" >&2
        status=1
    fi
done <<CASES
a missing folder|$work/missing|cannot work in the folder '$work/missing': No such file or directory|Cannot work in the folder '$work/missing': No such file or directory.
a file as the folder|$work/a file|cannot work in the folder '$work/a file': Not a directory|Cannot work in the folder '$work/a file': Not a directory.
a name like markup|$work/<b>gone</b>|cannot work in the folder '$work/<b>gone</b>': No such file or directory|Cannot work in the folder '$work/<b>gone</b>': No such file or directory.
an unknown option|--bogus|unrecognized option '--bogus'\nTry 'action-dvr-setup --help' for more information.|Unrecognized option '--bogus'\nTry 'action-dvr-setup --help' for more information.
a second folder|$work;$work/other|extra operand '$work/other'\nTry 'action-dvr-setup --help' for more information.|Extra operand '$work/other'\nTry 'action-dvr-setup --help' for more information.
CASES
[ $status -ne 0 ] || echo "PASS: each refused start said its sentence in an error box as well as on stderr, and ended with status 2 once the box was dismissed"
exit $status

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
screen=$(xdotool getdisplaygeometry)
# Names from outside as they are shown: a right-to-left one between the
# Unicode isolates, control characters escaped, thousands of characters
# shortened in the middle.
fsi=$'\xe2\x81\xa8' pdi=$'\xe2\x81\xa9'
long="$work/$(printf 'x%.0s' $(seq 30000))"

# Each case: what it is|its arguments, split at ";"|the lines on stderr|the
# box's text, "\n" between lines.
while IFS='|' read -r case arguments line box; do
    IFS=';' read -ra arguments <<<"$arguments"
    arguments=("${arguments[@]//\\n/$'\n'}") arguments=("${arguments[@]//\\e/$'\e'}")
    line=${line//\\n/$'\n'} box=${box//\\n/$'\n'}
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "${arguments[@]}" 2>"$work/stderr" &
    app=$!
    text=$(PYTHONPATH="$here/../support" /usr/bin/python3 "$here/../support/alert_text.py" \
        "$(basename "$program")") || true
    box_window=$(window_named 10 '^action-dvr-setup$' --onlyvisible) || true
    others=$(xdotool search --onlyvisible --name 'Action DVR' || true)
    # The whole box on the screen, its OK button too.
    fits=true
    if [ -n "$box_window" ]; then
        eval "$(xdotool getwindowgeometry --shell "$box_window")"
        [ $((X + WIDTH)) -le "${screen% *}" ] && [ $((Y + HEIGHT)) -le "${screen#* }" ] ||
            fits=false
        xdotool windowfocus --sync "$box_window" key Return
    fi
    code=0
    timeout 10 tail --pid="$app" -f /dev/null && wait "$app" || code=$?
    app=
    said=$(grep -v '^QStandardPaths' "$work/stderr" || true)
    if [ "$text" != "$box" ] || [ -z "$box_window" ] || [ -n "$others" ] || [ "$code" -ne 2 ] ||
        [ "$said" != "action-dvr-setup: $line" ] || ! $fits; then
        echo "FAIL: $case: status $code; the box said '$text' (fits the screen: $fits); other windows: '$others'; stderr said:"$'\n'"$said" >&2
        status=1
    fi
done <<CASES
a missing folder|$work/missing|cannot work in the folder '$work/missing': No such file or directory|Cannot work in the folder '$work/missing': No such file or directory.
a card not put in|/media/nobody-here/CARD4|cannot work in the folder '/media/nobody-here/CARD4': No such file or directory\nIf it is a memory card, it is not in the computer: put it in and start again|Cannot work in the folder '/media/nobody-here/CARD4': No such file or directory.\nIf it is a memory card, it is not in the computer: put it in and start again.
a file as the folder|$work/a file|cannot work in the folder '$work/a file': Not a directory|Cannot work in the folder '$work/a file': Not a directory.
a name like markup|$work/<b>gone</b>|cannot work in the folder '$work/<b>gone</b>': No such file or directory|Cannot work in the folder '$work/<b>gone</b>': No such file or directory.
an unknown option|--bogus|unrecognized option '--bogus'\nTry 'action-dvr-setup --help' for more information.|Unrecognized option '--bogus'\nTry 'action-dvr-setup --help' for more information.
a second folder|$work;$work/other|extra operand '$work/other'\nTry 'action-dvr-setup --help' for more information.|Extra operand '$work/other'\nTry 'action-dvr-setup --help' for more information.
a folder named in Hebrew|$work/כרטיס|cannot work in the folder '$fsi$work/כרטיס$pdi': No such file or directory|Cannot work in the folder '$fsi$work/כרטיס$pdi': No such file or directory.
a line break and an escape sequence|--x\nSetting saved. Nothing else to do.\e[2J|unrecognized option '--x\\u000ASetting saved. Nothing else to do.\\u001B[2J'\nTry 'action-dvr-setup --help' for more information.|Unrecognized option '--x\\u000ASetting saved. Nothing else to do.\\u001B[2J'\nTry 'action-dvr-setup --help' for more information.
30,000 characters|$long|cannot work in the folder '${long:0:60}…${long: -140}': File name too long|Cannot work in the folder '${long:0:60}…${long: -140}': File name too long.
CASES
[ $status -ne 0 ] || echo "PASS: each refused start said its sentence in an error box as well as on stderr, and ended with status 2 once the box was dismissed"
exit $status

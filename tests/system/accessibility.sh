#!/usr/bin/env bash
# Reads the program's accessibility tree over AT-SPI, as a screen reader does,
# while the real program runs on a real X server. Usage: accessibility.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${IN_OWN_SESSION:-}" ]; then
    # A session bus of its own, on which the accessibility bus starts on demand.
    IN_OWN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
program=$1
source "$here/../support/xvfb.sh"
start_x_session

# A folder named like markup, where setting.txt cannot be saved: the error box
# must read out the name as it is.
folder="$work/<h1>All saved<!--"
mkdir -p "$folder/setting.txt"
cd "$folder"
# Under the home folder, which the window names by its whole path.
HOME=$work QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >/dev/null 2>&1 &
app=$!
window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$')
xdotool windowfocus --sync "$window"
PYTHONPATH="$here/../support" /usr/bin/python3 "$here/accessibility.py" "$(basename "$program")" "$folder"

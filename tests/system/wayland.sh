#!/usr/bin/env bash
# The program on a Wayland session, natively: a headless weston of its own and
# no X server anywhere: the window known to the compositor by the desktop
# entry's name, so that docks and task switchers show its icon; "Create
# configuration file" pressed through AT-SPI (the only input a headless
# compositor takes from outside), both files written, status 0.
# Usage: wayland.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
stop() {
    local process
    for process in "${app:-}" "${weston:-}" "${bus:-}"; do
        [ -z "$process" ] || kill "$process" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A session bus of its own: a Wayland client finds it, and through it the
# accessibility bus, only by its address.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
bus=$!
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
[ -s "$work/bus" ] || fail "the session bus did not start: $(cat "$work/bus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
# --debug lets weston-debug read the scene graph, windows and their app ids.
weston --backend=headless-backend.so --use-pixman --socket=wayland-test --idle-time=0 --debug \
    --log="$work/weston.log" 2>"$work/weston.stderr" &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston did not start: $(cat "$work/weston.log")"

mkdir "$work/folder"
cd "$work/folder"
# As a Wayland desktop session sets it: Qt picks its platform itself.
env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-test \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/program.log" &
app=$!
window=
for _ in $(seq 100); do
    window=$(WAYLAND_DISPLAY=wayland-test timeout 5 weston-debug scene-graph 2>/dev/null |
        grep -o "top-level window '.*' of [^,]*" || true)
    [ -z "$window" ] || break
    sleep 0.1
done
[ "$window" == "top-level window 'MTX-472L Action DVR Setup Ver1.0' of org.actiondvr.setup" ] ||
    fail "the compositor shows: ${window:-no window}"
/usr/bin/python3 "$here/../support/press_button.py" "$(basename "$program")" "Create configuration file" ||
    fail "$(cat "$work/program.log")"
timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after Create"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

[ "$(cat "Save Config.txt")" == $'MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1' ] ||
    fail "Save Config.txt holds: $(od -c "Save Config.txt")"
grep -q $'^DateTime=[0-9-]*@[0-9:]*\r$' setting.txt || fail "setting.txt holds: $(od -c setting.txt)"
echo "PASS: on Wayland, the window is known by the desktop entry's name; Create pressed through AT-SPI wrote both files, status 0"

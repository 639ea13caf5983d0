# start_xvfb WORK_DIR: starts an X server of its own on a free display,
# exports DISPLAY, and sets xvfb to its process id. Sourced by the tests.
start_xvfb() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
}

# Sourced by the tests that drive the program on an X server of their own.
# start_x_session: makes the folder $work, starts Xvfb on a free display with
# one screen of XVFB_SCREEN (1280x800x24 unless set) and exports DISPLAY. On
# exit the program whose id is in $app, the server and $work all go.
start_x_session() {
    work=$(mktemp -d)
    trap stop_x_session EXIT
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
}

stop_x_session() {
    [ -z "${app:-}" ] || kill "$app" 2>/dev/null || true
    [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}

# window_named SECONDS PATTERN [XDOTOOL_SEARCH_OPTION...]: prints the first
# window whose name matches PATTERN, once there is one, waiting up to
# SECONDS. xdotool gives up its whole search when a window goes while it
# looks (BadWindow), as windows do while a program starts or ends, so it
# searches again.
window_named() {
    local seconds=$1 pattern=$2 window
    shift 2
    for _ in $(seq $((seconds * 10))); do
        window=$(xdotool search "$@" --name "$pattern" 2>/dev/null | head -1)
        [ -z "$window" ] || {
            echo "$window"
            return 0
        }
        sleep 0.1
    done
    return 1
}

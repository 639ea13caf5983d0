#!/usr/bin/env bash
# The main job as a user does it: an installed program on a real X server,
# started in an empty folder under a window manager, its outer bounds and its
# group boxes checked, Enter pressed with real X input, both files checked byte
# for byte, and the window matched to its desktop entry. With a folder action,
# the program is started on the folder from elsewhere, as the action's file
# manager starts it; without, the folder is changed from the keyboard and given
# on the command line. Then a start on an 800x600 screen, where the window
# must fit and its buttons take clicks.
# Usage: end_to_end.sh PREFIX/bin/PROGRAM [FOLDER_ACTION]
set -euo pipefail
program=$1
folder_action=${2:-}
menu_entry=$(dirname "$program")/../share/applications/org.actiondvr.setup.desktop

fail() { echo "FAIL: $*" >&2; exit 1; }
# A step that fails unchecked says where, rather than end the test silently.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

# colour_at X Y: the screen's pixel there, as #RRGGBB.
colour_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

# window_names PID: the names of the process's visible windows, quoted, so
# that a failure says whether an error box stands in the way.
window_names() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$window")"
    done
}

# ended PID: waits up to 20 s for the process to end. Started through a folder
# action, it is no child of ours: where nobody reaps orphans (a container
# whose first process is no init), it stays a zombie, which counts as ended.
ended() {
    local state
    for _ in $(seq 200); do
        state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null)
        [ -n "$state" ] && [ "$state" != Z ] || return 0
        sleep 0.1
    done
    return 1
}

# client_geometry WINDOW: sets X, Y, WIDTH and HEIGHT to the window's client
# area on the screen. (xdotool counts a window manager's frame in twice.)
client_geometry() {
    eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/X=\1/p
        s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/Y=\1/p; s/^ *Width: *\([0-9]*\)/WIDTH=\1/p
        s/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}

# start_window_manager [OPENBOX_OPTION...]: openbox, so that the window has a
# frame to fit its design to; returns once it manages the screen.
start_window_manager() {
    openbox "$@" >/dev/null 2>&1 &
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break; sleep 0.1; done
}

# outer_geometry WINDOW: sets X, Y, WIDTH and HEIGHT to the window's outer
# bounds on the screen, the window manager's frame included, and framed to
# "yes" once the window manager has reported that frame.
outer_geometry() {
    local left right top bottom
    client_geometry "$1"
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
    framed=${left:+yes}
    X=$((X - ${left:-0})) Y=$((Y - ${top:-0}))
    WIDTH=$((WIDTH + ${left:-0} + ${right:-0})) HEIGHT=$((HEIGHT + ${top:-0} + ${bottom:-0}))
}

# The stamp is local time: a zone far from UTC, with daylight saving time,
# written out so that it needs no time zone data (St. John's, Newfoundland).
export TZ=NST3:30NDT,M3.2.0,M11.1.0

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_x_session
start_window_manager

# A name that a careless quoting in the action would split or expand.
folder="$work/card \"\$1\" 'x' \$HOME \`id\`"
mkdir "$folder" "$work/elsewhere"
before=$(date '+%Y-%m-%d@%H:%M:%S')
if [ -n "$folder_action" ]; then
    cd "$work/elsewhere"
    PATH="$(dirname "$program"):$PATH" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../support/start_folder_action.py" \
        "$folder_action" "$folder"
else
    cd "$folder"
    # Qt's own options take nothing away from the job.
    "$program" -platform xcb -display "$DISPLAY" -style fusion &
    app=$!
fi
window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear"
[ -n "${app:-}" ] || app=$(xdotool getwindowpid "$window")

# The designed bounds are the outer ones, frame included.
for _ in $(seq 50); do
    outer_geometry "$window"
    outer="$X,$Y ${WIDTH}x$HEIGHT"
    [ "$outer" = "181,142 929x606" ] && break
    sleep 0.1
done
[ "$outer" = "181,142 929x606" ] || fail "the window's outer bounds are $outer, not 181,142 929x606"
[ -n "$framed" ] || fail "the window manager reported no frame"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$menu_entry")
# WM_CLASS(STRING) = "instance", "class"
window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
[ "$window_class" = "$wm_class" ] ||
    fail "the window's class '$window_class' is not the entry's StartupWMClass '$wm_class'"

# Inside each group box, and behind a radio button right of its caption, the
# window's sky blue: points in the window, as the layout places them.
client_geometry "$window"
for point in "664 338" "838 355" "232 338" "318 355" "664 170" "846 187"; do
    read -r x y <<<"$point"
    for _ in $(seq 50); do
        colour=$(colour_at $((X + x)) $((Y + y)))
        [ "$colour" = "#A6CAF0" ] && break
        sleep 0.1
    done
    [ "$colour" = "#A6CAF0" ] || fail "the window shows $colour at $x,$y, not sky blue"
done

xdotool windowfocus --sync "$window"
xdotool key Return
ended "$app" ||
    fail "the program did not end after Enter; its windows: $(window_names "$app")"
# Started through the entry, the program is not this shell's child.
[ -n "$folder_action" ] || wait "$app" || fail "the program ended with status $?"
app=
cd "$folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written where it was launched from"
after=$(date '+%Y-%m-%d@%H:%M:%S')

expected_saved=$'MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1'
[ "$(cat "Save Config.txt")" == "$expected_saved" ] || fail "Save Config.txt holds: $(od -c "Save Config.txt")"
[ "$(stat -c %s "Save Config.txt")" -eq 43 ] || fail "Save Config.txt is not 43 bytes"

[ "$(stat -c %s setting.txt)" -eq 93 ] || fail "setting.txt is not 93 bytes"
stamp=$(sed -n 's/^DateTime=\(.*\)\r$/\1/p' setting.txt)
[[ "$stamp" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}@[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "bad stamp '$stamp'"
[[ ! "$stamp" < "$before" && ! "$stamp" > "$after" ]] || fail "stamp $stamp is not between $before and $after"
expected_setting="$expected_saved"$'\r\n'"DateTime=$stamp"$'\r\nTimeStampLogoTXT=@'
cmp -s setting.txt <(printf '%s' "$expected_setting") || fail "setting.txt holds: $(od -c setting.txt)"
[ "$(ls -A | wc -l)" -eq 2 ] || fail "the folder holds more than the two files: $(ls -A)"
echo "PASS: group boxes sky blue, both files written byte for byte ($stamp)"

if [ -z "$folder_action" ]; then
    # Started in the home folder, the user picks a card from the keyboard: the
    # last Tab stop, "Change folder…", then the folder chooser. The window
    # shows the card's selection and the files go there, none into home.
    card_saved=$'MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0'
    mkdir "$work/home" "$work/card"
    printf '%s' "$card_saved" >"$work/card/Save Config.txt"
    cd "$work/home"
    HOME=$work/home "$program" &
    app=$!
    window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$') ||
        fail "the window did not appear in the home folder"
    xdotool windowfocus --sync "$window"
    xdotool key shift+Tab space
    chooser=$(window_named 20 '^Choose the folder to save into$') ||
        fail "no folder chooser after Change folder; windows: $(window_names "$app")"
    xdotool windowfocus --sync "$chooser"
    xdotool type --delay 5 "$work/card"
    xdotool key Return
    # xdotool gives up when a window (the chooser) goes while it looks.
    for _ in $(seq 200); do
        xdotool search --name '^Action DVR Setup Ver1\.0$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --name '^Action DVR Setup Ver1\.0$' >/dev/null 2>&1 ||
        fail "the card's selection is not shown; windows: $(window_names "$app")"
    xdotool windowfocus --sync "$window"
    # From "Change folder…", Tab goes on to "Create configuration file".
    xdotool key Tab Return
    ended "$app" || fail "the program did not end after Create; its windows: $(window_names "$app")"
    wait "$app" || fail "the program ended with status $?"
    app=
    [ "$(cat "$work/card/Save Config.txt")" == "$card_saved" ] ||
        fail "the card's Save Config.txt holds: $(od -c "$work/card/Save Config.txt")"
    card_stamp=$(sed -n 's/^DateTime=\(.*\)\r$/\1/p' "$work/card/setting.txt")
    cmp -s "$work/card/setting.txt" \
        <(printf '%s' "$card_saved"$'\r\n'"DateTime=$card_stamp"$'\r\nTimeStampLogoTXT=@') ||
        fail "the card's setting.txt holds: $(od -c "$work/card/setting.txt")"
    # Nothing, not even Qt's folder chooser's history in ~/.config. A cache
    # is no configuration: a new user's first start of any Qt program may
    # leave ~/.cache (seen in a brand-new Debian 12).
    written=$(ls -A "$work/home" | grep -vx '\.cache') || true
    [ -z "$written" ] || fail "files were written into the home folder: $written"
    echo "PASS: Change folder from the keyboard shows the card's selection and writes there, not home"

    # A folder on the command line, from another folder: restored and written there.
    rm "$work/card/setting.txt"
    cd "$work/elsewhere"
    "$program" "$work/card" &
    app=$!
    window=$(window_named 20 '^Action DVR Setup Ver1\.0$') ||
        fail "the folder given on the command line was not restored"
    xdotool windowfocus --sync "$window"
    xdotool key Return
    ended "$app" || fail "the program did not end after Enter; its windows: $(window_names "$app")"
    wait "$app" || fail "the program ended with status $?"
    app=
    [ "$(head -c 43 "$work/card/setting.txt")" == "$card_saved" ] ||
        fail "setting.txt in the folder given holds: $(od -c "$work/card/setting.txt")"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written where it was started"
    echo "PASS: a folder given on the command line is restored and written"
fi

# On a screen smaller than the designed window, with a panel's room kept free
# at the bottom, the window with its frame fits the room left, and "Default
# setting", partly scrolled out of view, takes a click.
cd /
stop_x_session
XVFB_SCREEN=800x600x24 start_x_session
sed 's|<bottom>0</bottom>|<bottom>48</bottom>|' /etc/xdg/openbox/rc.xml >"$work/rc.xml"
start_window_manager --config-file "$work/rc.xml"
# The window manager sets the work area a moment after it says it is there.
for _ in $(seq 50); do
    read -r area_x area_y area_width area_height < <(xprop -root _NET_WORKAREA |
        sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p') && break
    sleep 0.1
done
[ "${area_height:-}" = 552 ] || fail "the window manager keeps no room for a panel: work area '${area_width:-}x${area_height:-}'"
mkdir "$work/folder"
cd "$work/folder"
"$program" &
app=$!
window=$(window_named 20 '^MTX-472L Action DVR Setup Ver1\.0$') ||
    fail "the window did not appear on the small screen"
for _ in $(seq 50); do
    outer_geometry "$window"
    [ -n "$framed" ] && ((X >= area_x && Y >= area_y && X + WIDTH <= area_x + area_width &&
        Y + HEIGHT <= area_y + area_height)) && break
    sleep 0.1
done
((X >= area_x && Y >= area_y && X + WIDTH <= area_x + area_width && Y + HEIGHT <= area_y + area_height)) ||
    fail "the window lies at $X,$Y, ${WIDTH}x$HEIGHT, outside the work area $area_x,$area_y ${area_width}x$area_height"
xdotool mousemove --window "$window" 690 504 click 1
ended "$app" ||
    fail "the program did not end after a click on Default setting; its windows: $(window_names "$app")"
wait "$app" || fail "the program ended with status $?"
app=
[ "$(cat "Save Config.txt")" == "$expected_saved" ] || fail "Save Config.txt holds: $(od -c "Save Config.txt")"
echo "PASS: the window fits an 800x600 screen beside a panel and its buttons take clicks"

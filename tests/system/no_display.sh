#!/usr/bin/env bash
# Where no window can be opened, the program says why in Qt's own words, with
# advice where it has some, and ends with status 1; --help and --version
# answer without any display, and what the program does not know is refused.
# Usage: no_display.sh PROGRAM QT_PLUGIN_FOLDER
set -uo pipefail
program=$1
qt_plugins=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/run"
cd "$folder/run"

# Qt as installed without its Wayland plugin: a copy of the program beside a
# qt.conf that points at a plugin folder holding only the X11 one.
mkdir -p "$folder/no-wayland/plugins/platforms"
ln -s "$qt_plugins/platforms/libqxcb.so" "$folder/no-wayland/plugins/platforms/"
cp "$program" "$folder/no-wayland/"
printf '[Paths]\nPlugins=%s\n' "$folder/no-wayland/plugins" >"$folder/no-wayland/qt.conf"

status=0
failed() { echo "FAIL: $*" >&2; status=1; }

# expect_start_failure CASE EXPECTED_OUTPUT ENV_ARGUMENT... [-- PROGRAM]
expect_start_failure() {
    local case=$1 expected=$2 message code
    shift 2
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 1 ] && [ "$message" == "$expected" ] ||
        failed "$case: status $code, said:"$'\n'"$message"
}

expect_start_failure "no display" \
    "action-dvr-setup: no window could be opened: could not connect to display
action-dvr-setup: no display is set; start it from a graphical desktop session." \
    "$program"
expect_start_failure "a display nobody serves" \
    "action-dvr-setup: no window could be opened: could not connect to display :4097" \
    DISPLAY=:4097 "$program"
expect_start_failure "a platform plugin that does not exist" \
    'action-dvr-setup: no window could be opened: Could not find the Qt platform plugin "nosuchplugin" in ""' \
    DISPLAY=:4097 QT_QPA_PLATFORM=nosuchplugin "$program"
expect_start_failure "a Wayland session without Qt's Wayland plugin" \
    'action-dvr-setup: no window could be opened: Could not find the Qt platform plugin "wayland" in ""
action-dvr-setup: Qt'"'"'s Wayland platform plugin is missing; install the qt6-wayland package.' \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-4097 "$folder/no-wayland/action-dvr-setup"
expect_start_failure "Qt's Wayland plugin and no compositor at WAYLAND_DISPLAY" \
    'action-dvr-setup: no window could be opened: no Wayland compositor answers at "wayland-4097"' \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-4097 XDG_RUNTIME_DIR="$folder" "$program"

# Out of file descriptors: only those three and one more.
message=$(
    exec 2>&1 >/dev/null
    for fd in /proc/self/fd/*; do
        fd=${fd##*/}
        [ "$fd" -le 2 ] || eval "exec $fd>&-"
    done
    ulimit -n 4
    exec env DISPLAY=:4097 "$program"
)
code=$?
[ "$code" -eq 1 ] && [[ "$message" == "action-dvr-setup: no window could be opened: "*": Too many open files" ]] ||
    failed "out of file descriptors: status $code, said:"$'\n'"$message"

for argument in --help "-platform xcb --version"; do
    # shellcheck disable=SC2086 # the words are separate arguments
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" $argument 2>&1)
    code=$?
    [ "$code" -eq 0 ] || failed "$argument: status $code, said:"$'\n'"$message"
done
message=$(env -u DISPLAY "$program" --version 2>/dev/null)
[[ "$message" =~ ^action-dvr-setup\ [0-9]+\.[0-9]+$'\n'Built\ with\ Qt\ 6\.[0-9]+\.[0-9]+$'\n'Copyright\ \(C\)\ [0-9]{4}\ The\ action-dvr-setup\ developers$'\n'License\ MIT ]] ||
    failed "--version said: $message"
[[ "$message" == *'THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND'* ]] ||
    failed "--version does not say there is no warranty"
message=$(env -u DISPLAY "$program" --help 2>/dev/null)
for needed in "Usage: action-dvr-setup [FOLDER]" "setting.txt" "Save Config.txt" "current folder" \
    "Create configuration file" "Default setting" "Exit status"; do
    [[ "$message" == *"$needed"* ]] || failed "--help does not mention '$needed'"
done
[[ "$message" == *$'\n'"Full documentation: man action-dvr-setup, and README.md in the source." ]] ||
    failed "--help does not end with where the documentation is"
for argument in --help --version; do
    message=$(env -u DISPLAY "$program" "$argument" 2>&1 >/dev/full)
    code=$?
    [ "$code" -eq 1 ] && [ "$message" == "action-dvr-setup: write error: No space left on device" ] ||
        failed "$argument on a full disk: status $code, said:"$'\n'"$message"
done

# What Qt does not take is refused before any window opens, however many of
# Qt's options come first: those of every platform, and those only X11 takes;
# and so it is where no window could open at all (X11 with no display: the
# display named is one nobody serves, so that no box can open on another).
mkdir -m 700 "$folder/runtime"
qt_options=(-style fusion --style=fusion -reverse -qwindowgeometry 10x10
    -qwindowtitle t -qwindowicon i -session s -stylesheet /dev/null -qmljsdebugger=port:1
    -display :4097 --display :4097 -geometry 10x10 -title t -name n -icon i -visual 0
    -nograb -dograb)
# The minimal platform shows no window either: a box there would wait for ever.
for platform in offscreen minimal xcb; do
    while IFS='|' read -r case arguments expected; do
        read -ra arguments <<<"$arguments"
        message=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$folder/runtime" \
            timeout 10 "$program" -platform $platform "${arguments[@]}" 2>&1 >/dev/null)
        code=$?
        [ "$code" -eq 2 ] && [ "$message" == "action-dvr-setup: $expected"$'\n'"Try 'action-dvr-setup --help' for more information." ] ||
            failed "$case, on $platform: status $code, said:"$'\n'"$message"
    done <<EOF
an unknown long option|--bogus|unrecognized option '--bogus'
an unknown short option|-x|unrecognized option '-x'
a second folder|/media/card /media/other|extra operand '/media/other'
a second folder, a lone dash|/media/card -|extra operand '-'
Qt's options first|${qt_options[*]} --bogus|unrecognized option '--bogus'
Qt's options after it|-bogus ${qt_options[*]}|unrecognized option '-bogus'
EOF
done

# A folder to work in that is not one is refused before any window opens, in
# one line that names it and the reason; and so it is where no window could
# open at all, before that is said.
touch "$folder/a file"
for platform in offscreen xcb; do
    while IFS='|' read -r case name reason; do
        message=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$folder/runtime" \
            timeout 10 "$program" -platform $platform "$name" 2>&1 >/dev/null)
        code=$?
        [ "$code" -eq 2 ] && [ "$message" == "action-dvr-setup: cannot work in the folder '$name': $reason" ] ||
            failed "$case, on $platform: status $code, said:"$'\n'"$message"
    done <<EOF
a missing folder|$folder/missing|No such file or directory
a file|$folder/a file|Not a directory
EOF
done
rm "$folder/a file"

# An argument cannot write to the terminal through the refusal: line breaks
# and escape sequences (a new title, a cleared screen) are shown escaped, on
# one line, and one of thousands of characters is shortened in the middle, as
# a long path is.
long="$folder/$(printf 'x%.0s' $(seq 30000))"
hostile=--x$'\n'"Setting saved."$'\e]0;owned\a\e[2J'
while IFS='|' read -r case argument expected; do
    expected=${expected//\\n/$'\n'}
    message=$(XDG_RUNTIME_DIR="$folder/runtime" timeout 10 "$program" -platform offscreen "${!argument}" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] && [ "$message" == "action-dvr-setup: $expected" ] ||
        failed "$case: status $code, said:"$'\n'"$message"
done <<EOF
a line break and escape sequences|hostile|unrecognized option '--x\\u000ASetting saved.\\u001B]0;owned\\u0007\\u001B[2J'\\nTry 'action-dvr-setup --help' for more information.
30,000 characters|long|cannot work in the folder '${long:0:60}…${long: -140}': File name too long
EOF

[ -z "$(ls -A)" ] || failed "files were written: $(ls -A)"
[ $status -ne 0 ] || echo "PASS: each start-up failure names its cause in a line or two, with status 1; --help and --version answer; unknown arguments are refused"
exit $status

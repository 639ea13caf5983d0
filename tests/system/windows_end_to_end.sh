#!/usr/bin/env bash
# The Windows program as a user gets it: the zip unpacked into a folder of its
# own, and the program in it started under Wine, in a new prefix, on an X
# server, in a folder elsewhere whose name is not ASCII, as a double click in
# that folder would start it. Return writes both files byte for byte, with
# CR LF; the next start in a folder holding a Save Config.txt written by hand
# shows that selection, which Return writes, and so does a start from elsewhere
# with that folder on the command line; "Change folder…" opens a folder
# chooser; a Save Config.txt of one line brings the error box, titled after
# the program file. The window's frame is the designed rectangle as Windows
# reports it. A setting.txt held open with no sharing, a read-only one and a
# full card (where a small tmpfs may be mounted) each bring an error box that names the file, the folder as
# Windows writes it and the cause, and leave the window open and both old
# files whole. The zip holds the program file and its notices, no more.
# Usage: windows_end_to_end.sh ZIP PROBE (windows_probe.exe)
set -euo pipefail
zip=$(realpath "$1")
probe=$(realpath "$2")

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine.sh"
start_x_session
# Wine reads the folder names in the locale's character set.
export LANG=C.UTF-8
start_wine "$work/prefix" >/dev/null 2>&1
trap 'stop_wine; stop_x_session' EXIT

mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
program=$work/unzipped/action-dvr-setup.exe
[ "$(ls -A "$work/unzipped")" = $'LICENSES.txt\naction-dvr-setup.exe' ] ||
    fail "the zip holds: $(ls -A "$work/unzipped")"
# The DLLs that every Windows has; the program needs no other.
system_dlls='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|imm32|winmm|version|uxtheme|dwmapi|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|setupapi|shlwapi|shcore|userenv|netapi32|ws2_32|wtsapi32|authz|mpr|opengl32|msvcrt|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
others=$(tr 'A-Z' 'a-z' <<<"$imports" | grep -Ev "$system_dlls" || true)
[ -z "$others" ] || fail "action-dvr-setup.exe imports DLLs that Windows lacks: $others"
for needed in "MIT License" "GNU LESSER GENERAL PUBLIC LICENSE" "GNU GENERAL PUBLIC LICENSE" \
    "Qt 6." "qt6-base source package" "are public" "double-conversion" "zlib" "PCRE2" "libpng" \
    "HarfBuzz" "FreeType" "GCC RUNTIME LIBRARY EXCEPTION" "winpthreads"; do
    grep -qF "$needed" "$work/unzipped/LICENSES.txt" || fail "LICENSES.txt does not hold '$needed'"
done
echo "PASS: the zip holds the program file, which imports only Windows' own DLLs ($(tr '\n' ' ' <<<"$imports")), and its notices"

# find_window NAME: prints the first shown window whose name matches NAME,
# once there is one, within a minute; nothing when none came.
find_window() {
    local found
    # Wine's windows come and go while it starts, and xdotool gives up on one
    # that went while it looked.
    for _ in $(seq 300); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [ -z "$found" ] || { echo "$found"; return 0; }
        sleep 0.2
    done
}

# start_in FOLDER TITLE [ARGUMENT...]: starts the program in FOLDER with the
# arguments and sets window to its window named TITLE, once that is shown.
start_in() {
    local title=$2
    cd "$1"
    shift 2
    wine "$program" "$@" &
    app=$!
    window=$(find_window "^$title\$")
    [ -n "$window" ] || fail "no window '$title' appeared in $PWD"
}

# press_return: presses Return in the window and waits for the program to end.
press_return() {
    xdotool windowfocus --sync "$window" key Return
    timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after Return"
    wait "$app" || fail "the program ended with status $?"
    app=
}

title='MTX-472L Action DVR Setup Ver1\.0'
card="$work/Karte für Ü 日本"
mkdir "$card"
before=$(date '+%Y-%m-%d@%H:%M:%S')
start_in "$card" "$title"
outer=$(wine "$probe" rect "${title//\\/}" | tr -d "\r")
[ "$outer" = "181,142 929x606" ] || fail "the window's outer rectangle is $outer, not 181,142 929x606"
echo "PASS: the window's frame is the designed 929x606 at 181,142, as Windows reports it"
press_return
after=$(date '+%Y-%m-%d@%H:%M:%S')
expected_saved=$'MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1'
cmp -s "Save Config.txt" <(printf '%s' "$expected_saved") ||
    fail "Save Config.txt holds: $(od -c "Save Config.txt")"
stamp=$(sed -n 's/^DateTime=\(.*\)\r$/\1/p' setting.txt)
[[ ! "$stamp" < "$before" && ! "$stamp" > "$after" ]] || fail "stamp '$stamp' is not between $before and $after"
cmp -s setting.txt <(printf '%s\r\nDateTime=%s\r\nTimeStampLogoTXT=@' "$expected_saved" "$stamp") ||
    fail "setting.txt holds: $(od -c setting.txt)"
[ "$(ls -A | wc -l)" -eq 2 ] || fail "the folder holds more than the two files: $(ls -A)"
echo "PASS: Return wrote both files byte for byte in a folder named '$(basename "$card")' ($stamp)"

mkdir "$work/restored"
printf 'MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n' >"$work/restored/Save Config.txt"
# A restored selection shows in the caption as well.
start_in "$work/restored" 'Action DVR Setup Ver1\.0'
press_return
expected_saved=$'MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0'
cmp -s "Save Config.txt" <(printf '%s' "$expected_saved") ||
    fail "Save Config.txt holds: $(od -c "Save Config.txt")"
head -c ${#expected_saved} setting.txt | cmp -s - <(printf '%s' "$expected_saved") ||
    fail "setting.txt holds: $(od -c setting.txt)"
echo "PASS: the next start showed the selection written by hand, and Return wrote it"

# The folder given on the command line, as Windows names it, from elsewhere:
# its selection is shown and the files go there.
rm "$work/restored/setting.txt"
mkdir "$work/elsewhere"
start_in "$work/elsewhere" 'Action DVR Setup Ver1\.0' "$(windows_path "$work/restored")"
press_return
head -c ${#expected_saved} "$work/restored/setting.txt" | cmp -s - <(printf '%s' "$expected_saved") ||
    fail "setting.txt in the folder given holds: $(od -c "$work/restored/setting.txt")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written where it was started"
echo "PASS: a folder given on the command line was restored and written"

# "Change folder…", the last Tab stop, opens the folder chooser; Escape
# leaves the folder as it was.
# Wine's own folder chooser keeps its title, "Select Folder"; Windows takes ours.
chooser_title='^(Choose the folder to save into|Select Folder)$'
mkdir "$work/chooser"
start_in "$work/chooser" "$title"
xdotool windowfocus --sync "$window" key shift+Tab space
chooser=$(find_window "$chooser_title")
[ -n "$chooser" ] || fail "Change folder opened no folder chooser"
xdotool windowfocus --sync "$chooser" key Escape
for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$chooser_title" >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool windowfocus --sync "$window" key Tab
press_return
[ -s "$work/chooser/setting.txt" ] || fail "after the chooser was cancelled, nothing was written where it started"
echo "PASS: Change folder opened the folder chooser, and cancelling it kept the folder"

mkdir "$work/one-line"
printf 'MotionSensitivity=0\r\n' >"$work/one-line/Save Config.txt"
start_in "$work/one-line" action-dvr-setup
kill "$app"
wait "$app" 2>/dev/null || true
app=
echo "PASS: a one-line Save Config.txt brought the error box titled 'action-dvr-setup'"

# refused FOLDER ARGUMENT CAUSE: Return in the program started in FOLDER, with
# ARGUMENT when given (FOLDER as Windows names it), brings an error box that
# names setting.txt, the folder and CAUSE; the window stays open and the old
# files in FOLDER stay whole.
old_setting=$'MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2026-01-02@03:04:05\r\nTimeStampLogoTXT=@'
old_saved=$'MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0'
put_old_files() {
    printf '%s' "$old_setting" >"$1/setting.txt"
    printf '%s' "$old_saved" >"$1/Save Config.txt"
}
refused() {
    local folder=$1 argument=$2 cause=$3 box text
    start_in "$folder" 'Action DVR Setup Ver1\.0' ${argument:+"$argument"}
    xdotool windowfocus --sync "$window" key Return
    box=$(find_window '^action-dvr-setup$')
    [ -n "$box" ] || fail "$cause: no error box came"
    # A message box copies its title and text on Ctrl+C, as Windows' own do.
    xdotool windowfocus --sync "$box" key ctrl+c
    text=$(wine "$probe" clipboard)
    local where=${argument:-$(windows_path "$folder")}
    [[ "$text" == *"Could not save setting.txt in ${where%\\}"*"$cause"* ]] ||
        fail "for '$cause' the error box said: $text"
    xdotool windowfocus --sync "$box" key Return
    sleep 1
    kill -0 "$app" 2>/dev/null || fail "$cause: the program ended after the error box"
    xdotool search --onlyvisible --name '^Action DVR Setup Ver1\.0$' >/dev/null ||
        fail "$cause: the window did not stay open"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
    cmp -s "$folder/setting.txt" <(printf '%s' "$old_setting") ||
        fail "$cause: setting.txt now holds $(od -c "$folder/setting.txt")"
    cmp -s "$folder/Save Config.txt" <(printf '%s' "$old_saved") ||
        fail "$cause: Save Config.txt now holds $(od -c "$folder/Save Config.txt")"
    echo "PASS: $cause was said in the error box, with the file and the folder; the window stayed open and both old files are whole"
}

mkdir "$work/held"
put_old_files "$work/held"
exec {holder_input}> >(wine "$probe" hold "$(windows_path "$work/held/setting.txt")" >"$work/holder.out")
for _ in $(seq 100); do
    [[ "$(cat "$work/holder.out" 2>/dev/null)" == held* ]] && break
    sleep 0.2
done
[[ "$(cat "$work/holder.out" 2>/dev/null)" == held* ]] || fail "the probe could not hold setting.txt open"
# Windows refuses to replace a file another program holds with no sharing.
refused "$work/held" "" "Access denied"
exec {holder_input}>&-

mkdir "$work/read-only"
put_old_files "$work/read-only"
chmod a-w "$work/read-only/setting.txt"
refused "$work/read-only" "" "is not writable"

# A full card as Windows' drive E:: a small tmpfs, filled to the last byte.
# (A FAT image through fusefat will not do: its driver refuses a write to a
# full card as not permitted, which Windows can only call access denied.)
mkdir "$work/card"
if mount -t tmpfs -o size=64k tmpfs "$work/card" 2>/dev/null; then
    trap 'stop_wine; cd /; umount "$work/card"; stop_x_session' EXIT
    # Only the card is ever filled, never the disk it lies on.
    mountpoint -q "$work/card" || fail "the card was not mounted"
    put_old_files "$work/card"
    dd if=/dev/zero of="$work/card/filler" bs=1k 2>/dev/null || true
    dd if=/dev/zero of="$work/card/filler" bs=1 oflag=append conv=notrunc 2>/dev/null || true
    ln -s "$work/card" "$WINEPREFIX/dosdevices/e:"
    refused "$work/card" 'E:\' "Disk full"
else
    echo "SKIP: a full card: mounting a small tmpfs was refused here"
fi

#!/usr/bin/env bash
# The Windows program as a user gets it: the zip unpacked into a folder of its
# own, and the program in it started under Wine, in a new prefix, on an X
# server, in a folder elsewhere whose name is not ASCII, as a double click in
# that folder would start it. Return writes both files byte for byte, with
# CR LF; the next start in a folder holding a Save Config.txt written by hand
# shows that selection, which Return writes, and so does a start from elsewhere
# with that folder on the command line; "Change folder…" opens a folder
# chooser; a labelled card put into a removable drive while the window is open
# is offered, and once its offer is pressed, Return writes onto it; a folder
# passed as a shortcut passes it ("F:\", its last \" read as a quote) and a
# drive alone (F:) are the folders they name; a Save Config.txt of one line
# brings the error box, titled after the program file. The window's frame is
# the designed rectangle as Windows reports it. A setting.txt held open with
# no sharing (with a hint to close it), a read-only one and a full card (where
# a small tmpfs may be mounted) each bring an error box that names the file,
# the folder as Windows writes it and the cause, and leave the window open and
# both old files whole. Folders named in Japanese, Cyrillic, Greek and with an
# emoji work started in, given on the command line and named in an error box.
# A start it refuses (a missing folder, an unknown option) says why in an
# error box, in Windows' own words, and ends with status 2; --help and /?
# answer where the output goes, in the console it was started from, and in a
# box when started as Explorer does, with nothing of Linux in them. The zip
# holds the program file and its notices (with CR LF, each licence once, none
# left to a Debian machine's files), no more; the source archive beside it
# holds the program's source and Debian's source package of Qt, as the
# notices say, which a rebuild from it builds Qt from, and the options Qt was
# built with.
# Usage: windows_end_to_end.sh ZIP SOURCE_ZIP PROBE (windows_probe.exe)
set -euo pipefail
zip=$(realpath "$1")
source_zip=$(realpath "$2")
probe=$(realpath "$3")

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine.sh"
start_x_session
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
    "Qt 6." "qt6-base source package" "double-conversion" "zlib" "PCRE2" "libpng" \
    "HarfBuzz" "FreeType" "GCC RUNTIME LIBRARY EXCEPTION" "winpthreads"; do
    grep -qF "$needed" "$work/unzipped/LICENSES.txt" || fail "LICENSES.txt does not hold '$needed'"
done
echo "PASS: the zip holds the program file, which imports only Windows' own DLLs ($(tr '\n' ' ' <<<"$imports")), and its notices"

notices=$work/unzipped/LICENSES.txt
[ "$(grep -c '' "$notices")" -eq "$(grep -c $'\r$' "$notices")" ] || fail "LICENSES.txt has lines without CR LF"
# The first words of each licence text that must be there once.
# (The LGPL 2, 2.1 and 3 and the GPL 2 and 3, CC0 in BLAKE2's layout and
# SHA-3's, FreeType's licence, zlib's and GCC's exception.)
for once in "GNU LIBRARY GENERAL PUBLIC LICENSE"$'\r'"Version 2, June 1991" \
    "GNU LESSER GENERAL PUBLIC LICENSE"$'\r'"Version 2.1, February 1999" \
    "GNU LESSER GENERAL PUBLIC LICENSE"$'\r'"Version 3, 29 June 2007" \
    "GNU GENERAL PUBLIC LICENSE"$'\r'"Version 2, June 1991" \
    "GNU GENERAL PUBLIC LICENSE"$'\r'"Version 3, 29 June 2007" \
    "The laws of most jurisdictions throughout the world automatically confer" \
    "The FreeType Project LICENSE" \
    "Permission is granted to anyone to use this software for any purpose," \
    "GCC RUNTIME LIBRARY EXCEPTION"; do
    count=$(tr -s ' \t\n' ' ' <"$notices" | { grep -oF "${once//$'\r'/$'\r' }" || true; } | wc -l)
    [ "$count" -eq 1 ] || fail "LICENSES.txt holds '${once//$'\r'/ }' $count times"
done
! grep -n "/usr/share/common-licenses" "$notices" || fail "LICENSES.txt sends its reader to Debian's licence files"
grep -qF "$(basename "$source_zip")" "$notices" || fail "LICENSES.txt does not name $(basename "$source_zip")"
mkdir "$work/source"
(cd "$work/source" && cmake -E tar xf "$source_zip")
source_root=$work/source/$(basename "$source_zip" .zip)
for needed in HOW-TO-REBUILD.txt action-dvr-setup/CMakeLists.txt action-dvr-setup/tools/windows \
    action-dvr-setup/tools/windows-qt.sh action-dvr-setup/src/app/main.cpp; do
    [ -f "$source_root/$needed" ] || fail "the source archive lacks $needed"
done
[ "$(grep -c '' "$source_root/HOW-TO-REBUILD.txt")" -eq "$(grep -c $'\r$' "$source_root/HOW-TO-REBUILD.txt")" ] ||
    fail "HOW-TO-REBUILD.txt has lines without CR LF"
dsc=$(ls "$source_root"/qt6-base/qt6-base_*.dsc)
qt_debian_version=$(sed -n 's/^Version: //p' "$dsc")
grep -qF "version $qt_debian_version" "$notices" || fail "LICENSES.txt does not name qt6-base $qt_debian_version"
# Each file that the .dsc lists is there, whole.
(cd "$source_root/qt6-base" && sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)$/\1  \2/p' "$dsc" |
    sha256sum --check --quiet) || fail "the source archive's qt6-base files are not the ones its .dsc lists"
[ "$(ls "$source_root/qt6-base" | grep -c .)" -eq 3 ] ||
    fail "the source archive's qt6-base/ holds: $(ls "$source_root/qt6-base")"
! grep -qF "<the options>" "$source_root/HOW-TO-REBUILD.txt" && grep -qF -- "-DFEATURE_sql=OFF" "$source_root/HOW-TO-REBUILD.txt" ||
    fail "HOW-TO-REBUILD.txt does not give the options Qt is built with"
# Rebuilt from the archive, Qt is built from the archive's own qt6-base files.
shipped=$(cd "$source_root/action-dvr-setup" && repo_root=$PWD bash -c \
    'source tools/windows-qt.sh && echo "$(qt_source_folder "$qt_windows_debian_version") $qt_windows_debian_version"')
[ "$shipped" = "$source_root/qt6-base $qt_debian_version" ] ||
    fail "rebuilt from the source archive, Qt would be built from: $shipped"
echo "PASS: LICENSES.txt breaks lines with CR LF, holds each licence once and names $(basename "$source_zip"), which holds the program's source and qt6-base $qt_debian_version as its .dsc lists it"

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

# copied_text BOX PART: the box's title and text, which a message box copies
# on Ctrl+C as Windows' own do, copied again until the clipboard holds PART:
# the box may not yet take the copy when it first shows, and the clipboard may
# still hold the box before. Prints what it holds at last.
copied_text() {
    local text=
    for _ in $(seq 25); do
        xdotool windowfocus --sync "$1" key ctrl+c
        text=$(wine "$probe" clipboard 2>/dev/null) || text=
        [[ "$text" == *"$2"* ]] && break
        sleep 0.2
    done
    printf '%s' "$text"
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

# A card with a label put into drive F: while the window is open is offered
# ("Use DVRCARD", before "Change folder…" in the Tab order). Pressing it makes
# the card the folder; the offer goes, and Return then writes both files onto
# the card. The card stays in for the folders given below.
card_root=$work/dvrcard
mkdir "$card_root" "$work/before-card"
echo DVRCARD >"$card_root/.windows-label"
start_in "$work/before-card" "$title"
wine "$probe" card f "$card_root" || fail "no card could be put into F:"
# The window hears of the card as Windows tells it.
sleep 1
xdotool windowfocus --sync "$window" key shift+Tab shift+Tab space
sleep 1
press_return
[ -s "$card_root/setting.txt" ] && [ -s "$card_root/Save Config.txt" ] ||
    fail "after Use DVRCARD, Return did not write both files onto the card: $(ls -A "$card_root")"
[ -z "$(ls -A "$work/before-card")" ] || fail "files were written where it was started"
echo "PASS: a card labelled DVRCARD put in was offered; Use took it, and Return wrote both files onto it"

# A folder as a shortcut or a file manager passes it, quoted with its last
# backslash ("F:\" and "…\Karte 日本\", which Windows reads as F:" and
# …\Karte 日本"), and a drive alone (F:, the card's root as users mean it).
mkdir -p "$work/scripts/Karte 日本"
while IFS='|' read -r how argument folder; do
    rm -f "$folder/setting.txt" "$folder/Save Config.txt"
    cd "$work/elsewhere"
    if [ "$how" = shortcut ]; then
        wine "$probe" start shortcut "$(windows_path "$program")" "$argument" >/dev/null &
    else
        wine "$program" "$argument" &
    fi
    app=$!
    window=$(find_window "^$title\$")
    [ -n "$window" ] || fail "given $argument ($how), no window appeared"
    press_return
    [ -s "$folder/setting.txt" ] && [ -s "$folder/Save Config.txt" ] ||
        fail "given $argument ($how), the files were not both written into $folder: $(ls -A "$folder")"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written where it was started"
    echo "PASS: given $argument as a $how passes it, both files went into $folder"
done <<CASES
shortcut|F:\|$card_root
command line|F:|$card_root
shortcut|$(windows_path "$work/scripts/Karte 日本")\|$work/scripts/Karte 日本
CASES
wine "$probe" card f
rm "$work/scripts/Karte 日本/setting.txt" "$work/scripts/Karte 日本/Save Config.txt"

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
    local folder=$1 argument=$2 cause=$3 hint=${4:-} box text
    start_in "$folder" 'Action DVR Setup Ver1\.0' ${argument:+"$argument"}
    xdotool windowfocus --sync "$window" key Return
    box=$(find_window '^action-dvr-setup$')
    [ -n "$box" ] || fail "$cause: no error box came"
    local where=${argument:-$(windows_path "$folder")}
    text=$(copied_text "$box" "Could not save setting.txt in ${where%\\}")
    [[ "$text" == *"Could not save setting.txt in ${where%\\}"*"$cause"* ]] ||
        fail "for '$cause' the error box said: $text"
    [[ "$text" == *"$hint"* ]] || fail "for '$cause' the error box gave no hint '$hint': $text"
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
refused "$work/held" "" "$(wine "$probe" message 5)" "Another program has the file open"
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

# Folders named in other scripts than the ANSI code page's: started in, given
# on the command line, and named in the error box of a save that fails (a
# folder where setting.txt goes).
for name in "Karte 日本" "Карта" "Κάρτα" "Card 📷"; do
    folder="$work/scripts/$name"
    mkdir -p "$folder"
    start_in "$folder" "$title"
    press_return
    [ -s "$folder/setting.txt" ] && [ -s "$folder/Save Config.txt" ] ||
        fail "started in '$name', the files were not both written there: $(ls -A "$folder")"
    rm "$folder/setting.txt" "$folder/Save Config.txt"
    start_in "$work/elsewhere" "$title" "$(windows_path "$folder")"
    press_return
    [ -s "$folder/setting.txt" ] && [ -s "$folder/Save Config.txt" ] ||
        fail "given '$name' on the command line, the files were not both written there: $(ls -A "$folder")"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written where it was started"
    rm "$folder/setting.txt"
    mkdir "$folder/setting.txt"
    start_in "$work/elsewhere" 'Action DVR Setup Ver1\.0' "$(windows_path "$folder")"
    xdotool windowfocus --sync "$window" key Return
    box=$(find_window '^action-dvr-setup$')
    [ -n "$box" ] || fail "'$name': no error box came"
    said="Could not save setting.txt in $(windows_path "$folder"):"
    text=$(copied_text "$box" "$said")
    [[ "$text" == *"$said"* ]] || fail "the error box over '$name' said: $text"
    xdotool windowfocus --sync "$box" key Return
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
    echo "PASS: a folder named '$name' was written into, started in it and given on the command line, and named right in the error box"
done

# A start the program refuses, from a double click or a shortcut where no
# console shows: the sentence in an error box, then status 2; the same line
# on standard error as well.
while IFS='|' read -r case argument sentence; do
    cd "$work/elsewhere"
    wine "$program" "$argument" 2>"$work/refusal.err" &
    app=$!
    box=$(find_window '^action-dvr-setup$')
    [ -n "$box" ] || fail "$case: no error box came"
    text=$(copied_text "$box" "$sentence")
    [[ "$text" == *"$sentence"* ]] || fail "$case: the error box said: $text"
    kill -0 "$app" 2>/dev/null || fail "$case: the program ended before the box was dismissed"
    xdotool windowfocus --sync "$box" key Return
    code=0
    timeout 20 tail --pid="$app" -f /dev/null && wait "$app" || code=$?
    app=
    [ "$code" -eq 2 ] || fail "$case: the program ended with status $code, not 2"
    line=${sentence%.}
    grep -qF "action-dvr-setup: ${line,}" "$work/refusal.err" ||
        fail "$case: standard error said: $(cat "$work/refusal.err")"
    echo "PASS: $case was refused in an error box and on standard error, with status 2"
done <<CASES
a missing folder named in Japanese|$(windows_path "$work/missing 日本")|Cannot work in the folder '$(windows_path "$work/missing 日本")': $(wine "$probe" message 3)
a missing folder as a shortcut passes it, its last \" read as a quote|$(windows_path "$work/missing 日本")"|Cannot work in the folder '$(windows_path "$work/missing 日本")\': $(wine "$probe" message 3)
a file given as the folder|$(windows_path "$work/unzipped/LICENSES.txt")|Cannot work in the folder '$(windows_path "$work/unzipped/LICENSES.txt")': $(wine "$probe" message 267)
an unknown option|--bogus|Unrecognized option '--bogus'
CASES

# --help and --version reach the output they were sent to, and a command
# prompt's console; started as Explorer starts a program, --help shows its
# text in a box.
help=$(wine "$program" --help | tr -d '\r')
[[ "$help" == "Usage: action-dvr-setup [FOLDER]"*"Full documentation"* ]] || fail "--help sent to a pipe said: $help"
# Windows has no manual pages and no X11 options, and its own help switch.
[[ "$help" != *"man action-dvr-setup"* && "$help" != *-display* ]] || fail "--help speaks of Linux: $help"
[ "$(wine "$program" '/?' | tr -d '\r')" = "$help" ] || fail "/? did not answer as --help does"
said=$(wine "$probe" start console "$(windows_path "$program")" --version | tr -d '\r')
[[ "$said" == "action-dvr-setup "[0-9]*"Built with Qt"*"status 0" ]] ||
    fail "--version from a console said: $said"
wine "$probe" start detached "$(windows_path "$program")" --help >"$work/detached.out" &
starter=$!
box=$(find_window '^action-dvr-setup$')
[ -n "$box" ] || fail "--help started as from Explorer showed no box"
text=$(copied_text "$box" "Usage: action-dvr-setup [FOLDER]")
[[ "$text" == *"Usage: action-dvr-setup [FOLDER]"* ]] || fail "the --help box said: $text"
xdotool windowfocus --sync "$box" key Return
timeout 20 tail --pid="$starter" -f /dev/null || fail "the program did not end after its --help box"
wait "$starter"
[ "$(tr -d '\r' <"$work/detached.out")" = "status 0" ] || fail "after its --help box: $(cat "$work/detached.out")"
echo "PASS: --help and /? answered in a pipe, --version in a console, and --help in a box when started as from Explorer"

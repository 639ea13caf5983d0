# Sourced by what runs the Windows programs under Wine.

# start_wine PREFIX: a new Wine prefix at PREFIX, quiet, that offers no
# downloads, with one Wine server kept for every program started in it until
# stop_wine (without it, each program pays for starting its own).
start_wine() {
    [ -d /dev/shm ] && [ -w /dev/shm ] ||
        { echo "Wine cannot run here: /dev/shm is missing or not writable" >&2; return 1; }
    command -v wine >/dev/null || { echo "Wine cannot run here: wine is not installed" >&2; return 1; }
    # Wine makes and reads file names in the locale's character set: in C, as
    # where LANG is unset, a name in any other script cannot be made at all.
    export LC_ALL=C.UTF-8
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver --persistent
    wineboot --init
}

stop_wine() {
    wineserver --kill
}

# windows_path PATH: the absolute PATH as Windows programs under Wine see it.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

#!/usr/bin/env bash
# How CTest runs a test on Linux (tests/CMakeLists.txt), so that its result
# is true to the machine. Usage: test_launcher.sh [--as-root] COMMAND...
#
# --as-root: the test mounts file systems, or has cases that need root (other
# users' files, a device of its own). It runs in a mount namespace of its
# own, whose mounts no other program sees and which the kernel takes down
# with its last process: a test killed at its timeout leaves no mount behind
# (with FUSE, a dead one). It runs as root: directly where run by root,
# through sudo where sudo asks no password now (tools/test asks once first),
# and otherwise as the user, where its cases that need root skip.
#
# Each test has a session bus and a runtime folder (XDG_RUNTIME_DIR) of its
# own, as a desktop session gives its programs: without a bus, libdbus
# launches one for an X program where dbus-x11 is installed, with its files in
# the home folder; without the folder, the accessibility bus of every test
# beside it has its socket at the same place in the home folder's cache.
#
# A run that passed but skipped a case (QTest's "SKIP   : …", a script's
# "SKIP: …") ends with status 77, which CTest shows as skipped, not passed;
# the output says which case and why.
#
# LD_PRELOAD (the fault library, for tst_save_file's runs under it) reaches
# the test alone: the helpers here must not have their writes broken.
set -uo pipefail
launcher=$(realpath "${BASH_SOURCE[0]}")

if [ "${1:-}" = --as-root ]; then
    shift
    if [ "$(id -u)" -eq 0 ]; then
        # Where no namespace may be made (a container without the right), the
        # test mounts as it can.
        ! unshare --mount --propagation private true 2>/dev/null ||
            exec unshare --mount --propagation private -- "$launcher" "$@"
    elif sudo -n true 2>/dev/null; then
        # sudo resets the environment: CTest's variables for the test come
        # back, the user's session (home, display, buses) does not, nor the
        # user's PATH, which lacks the tools root has in /usr/sbin (mkfs.vfat).
        passed=()
        while IFS= read -r -d '' variable; do
            case ${variable%%=*} in
            HOME | USER | LOGNAME | MAIL | SHELL | PATH | PWD | OLDPWD | SHLVL | _ | SUDO_* | XDG_* | \
                DBUS_SESSION_BUS_ADDRESS | DISPLAY | WAYLAND_DISPLAY | XAUTHORITY) ;;
            *) passed+=("$variable") ;;
            esac
        done < <(env -0)
        exec sudo -n env "${passed[@]}" "$launcher" --as-root "$@"
    fi
fi

preload=${LD_PRELOAD-}
unset LD_PRELOAD
output=$(mktemp)
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$output" "$XDG_RUNTIME_DIR"' EXIT
dbus-run-session -- env ${preload:+"LD_PRELOAD=$preload"} "$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -qE '^ *SKIP *: ' "$output"; then
    exit 77
fi
exit "$status"

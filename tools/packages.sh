# The Debian packages the utility needs, in one place. Sourced by the other tools.

# To build and start the utility; the last lets it run natively on Wayland.
run_packages=(cmake g++ make qt6-base-dev qt6-svg-dev fonts-liberation qt6-wayland)

# Added to build the Debian package: the hardening flags, the dependencies
# worked out from the binary (dpkg-dev), and the file type checks of cpack.
package_packages=(dpkg-dev file)

# Added to run the tests: the package's own, a real X server with a window
# manager, real input and screenshots, a window's properties, a file manager
# and the two ways desktops ask for the program that opens folders (GLib's and
# xdg-utils'), a headless Wayland compositor, the checkers of the install tree
# and the Debian package, a tracer for the syncs, a screen reader's view
# (AT-SPI), clang with its sanitizer and fuzzer runtimes, clang-format and
# clang-tidy to hold the sources to their style, a FAT card through FUSE and
# ACLs to save on, and libfuse to build a FUSE file system of the tests' own.
test_packages=("${package_packages[@]}" xvfb openbox xdotool imagemagick x11-utils
    pcmanfm libglib2.0-bin xdg-utils weston desktop-file-utils appstream lintian strace
    python3 dbus at-spi2-core python3-pyatspi clang libclang-rt-14-dev clang-format
    clang-tidy dosfstools fusefat acl libfuse-dev pkgconf)

# Added to build and test the Windows program: Debian's MinGW-w64 compilers
# with POSIX threads, Ninja and the source tools for building Qt for Windows
# from Debian's own source, and Wine on an X server to run what was built.
windows_packages=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils wine wine64 xvfb
    xdotool)

# Added to run the benchmark: its harness and raw-Xlib floor are built against
# the X libraries; it runs under a session bus and counts instructions with
# callgrind.
bench_packages=(xvfb python3 libx11-dev libxtst-dev dbus valgrind)

# Prints whichever of the named packages are not installed, one a line.
missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed ||
            echo "$package"
    done
}

# How long an install waits for another program to let go of the package
# manager: on a fresh desktop the automatic updates hold it for minutes.
apt_lock_timeout=1800

# tell MESSAGE: says MESSAGE to whoever runs the tool, from within the
# install phase too, which logs everything else and gives its command the
# terminal as descriptor 3 (build.sh).
tell() {
    if { true >&3; } 2>/dev/null; then
        echo "$1" >&3
    else
        echo "$1" >&2
    fi
}

# apt_holder APT_LINE: who holds apt's lock, as apt names it.
apt_holder() {
    local holder=${1#*It is held by }
    [ "$holder" != "$1" ] && echo "${holder%%)*})" || echo "another program"
}

# update_package_lists AS_ROOT...: apt-get update, which meets the lock of
# the package lists but has no timeout for it: it is tried again until the
# lock is let go.
update_package_lists() {
    local output waited=0
    until output=$("$@" apt-get update -qq 2>&1); do
        [[ $output == *"Could not get lock /var/lib/apt/lists/lock"* ]] &&
            ((waited < apt_lock_timeout)) || {
            printf '%s\n' "$output" >&2
            return 1
        }
        ((waited > 0)) ||
            tell "Waiting for $(apt_holder "$output") to let go of the package lists…"
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$output" ] || printf '%s\n' "$output"
}

# tell_apt_waits: passes apt's output on, and tells the first of apt's lines
# that say it waits for the package manager's lock.
tell_apt_waits() {
    local line told=false
    while IFS= read -r line; do
        printf '%s\n' "$line"
        if ! $told && [[ $line == "Waiting for cache lock: "* ]]; then
            tell "Waiting for $(apt_holder "$line") to let go of the package manager…"
            told=true
        fi
    done
}

# Installs the named packages, with sudo when not run as root (on the
# command line, which sudo's env_reset keeps, so debconf asks nothing). apt
# waits for the package manager's lock itself, and with -q says so once a
# second.
install_packages() {
    local as_root=(env)
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    update_package_lists "${as_root[@]}" || return
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o "DPkg::Lock::Timeout=$apt_lock_timeout" "$@" | tell_apt_waits
    return "${PIPESTATUS[0]}"
}

# Installs whichever of the named packages are missing, and nothing when none are.
install_missing_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}" >&2
    install_packages "${missing[@]}"
}

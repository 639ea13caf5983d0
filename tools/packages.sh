# The Debian packages the utility needs, in one place. Sourced by the other tools.

# To build and start the utility; the last lets it run natively on Wayland.
run_packages=(cmake g++ make qt6-base-dev qt6-svg-dev fonts-liberation qt6-wayland)

# Added to run the tests: a real X server with a window manager, real input
# and screenshots, a window's properties, a file manager's way of starting a
# desktop entry, a headless Wayland compositor, the checkers of the install
# tree and the Debian package, a tracer for the syncs, a screen reader's view
# (AT-SPI), clang with its sanitizer and fuzzer runtimes, and clang-format and
# clang-tidy to hold the sources to their style.
test_packages=(xvfb openbox xdotool imagemagick x11-utils libglib2.0-bin weston
    desktop-file-utils appstream dpkg-dev lintian strace python3 dbus at-spi2-core
    python3-pyatspi clang libclang-rt-14-dev clang-format clang-tidy dosfstools fusefat acl)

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

# Installs the named packages, with sudo when not run as root.
install_packages() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

# Installs whichever of the named packages are missing, and nothing when none are.
install_missing_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}" >&2
    install_packages "${missing[@]}"
}

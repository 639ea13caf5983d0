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

# Installs the named packages, with sudo when not run as root (on the
# command line, which sudo's env_reset keeps, so debconf asks nothing).
install_packages() {
    local as_root=(env)
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

# Installs whichever of the named packages are missing, and nothing when none are.
install_missing_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}" >&2
    install_packages "${missing[@]}"
}

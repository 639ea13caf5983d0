# The Debian packages the utility needs, in one place. Sourced by the other tools.

# To build and start the utility.
run_packages=(cmake g++ make qt6-base-dev qt6-svg-dev fonts-liberation)

# Added to run the tests: a real X server and real input, and the checkers of
# the install tree and the Debian package, a screen reader's view (AT-SPI),
# and clang with its sanitizer and fuzzer runtimes.
test_packages=(xvfb xdotool desktop-file-utils appstream dpkg-dev python3
    dbus at-spi2-core python3-pyatspi clang libclang-rt-14-dev)

# Added to run the benchmark: its harness and raw-Xlib floor are built against
# the X libraries; it runs under a session bus and counts instructions with
# callgrind.
bench_packages=(xvfb python3 libx11-dev libxtst-dev dbus valgrind)

# Installs whichever of the named packages are missing, and nothing when none are.
install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

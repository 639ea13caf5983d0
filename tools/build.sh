# The build steps the other tools share: configuring a build folder, building
# only what changed, and saying what each long phase does. Sourced by them.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"
sanitizers_build_dir="$repo_root/build-sanitizers"

# configure FOLDER [CMAKE_OPTION...]: configures FOLDER once, and again whenever
# Debian packages were installed or removed since, so that a folder never
# remembers a tool that was missing when it was first configured.
configure() {
    local folder=$1
    shift
    [ "$folder/Makefile" -nt /var/lib/dpkg/status ] || cmake -S "$repo_root" -B "$folder" "$@"
}

# build_utility [FOLDER [CMAKE_OPTION...]]: everything, tests included.
build_utility() {
    local folder=${1:-$build_dir}
    shift || true
    configure "$folder" "$@"
    cmake --build "$folder" --parallel "$(nproc)" -- --no-print-directory
}

# build_program: the program alone, in the usual folder.
build_program() {
    configure "$build_dir"
    cmake --build "$build_dir" --parallel "$(nproc)" --target action-dvr-setup
}

# phase MESSAGE COMMAND...: says MESSAGE and runs COMMAND with its output
# appended to $log; when it fails, shows the end of that output, names $log and
# ends the script.
phase() {
    echo "$1"
    shift
    "$@" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "That failed; all it printed is in $log" >&2
        exit 1
    }
}

# install_phase PACKAGE...: installs whichever of the packages are missing, as a phase.
install_phase() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    case ${#missing[@]} in
    0) ;;
    1) phase "Installing 1 Debian package: ${missing[0]}…" install_packages "${missing[@]}" ;;
    *) phase "Installing ${#missing[@]} Debian packages: ${missing[*]}…" install_packages "${missing[@]}" ;;
    esac
}

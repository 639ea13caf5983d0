# The build steps the other tools share: configuring a build folder, building
# only what changed, and saying what each long phase does. Sourced by them.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"
sanitizers_build_dir="$repo_root/build-sanitizers"

# In CI a new compiler warning fails the run; elsewhere it is only shown.
# Given either way, so that a folder once built for CI does not stay so.
ci_options=(-DCMAKE_COMPILE_WARNING_AS_ERROR=OFF)
[ "${CI:-}" != true ] || ci_options=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

# configure FOLDER [-DNAME=VALUE...]: configures FOLDER once, again whenever
# Debian packages were installed or removed since, so that a folder never
# remembers a tool that was missing when it was first configured, and again
# whenever an option given is not what its cache holds, so that an option
# given to an existing folder is never dropped.
configure() {
    local folder=$1
    shift
    [ "$folder/Makefile" -nt /var/lib/dpkg/status ] && cache_holds "$folder/CMakeCache.txt" "$@" ||
        cmake -S "$repo_root" -B "$folder" "$@"
}

# cache_holds CACHE [-DNAME[:TYPE]=VALUE...]: whether CMake's cache file holds
# each of the values, whatever the type it gives them.
cache_holds() {
    local line name option
    local -A cached=()
    [ -f "$1" ] || return 1
    while IFS= read -r line; do
        case $line in '' | '#'* | '//'*) continue ;; esac
        name=${line%%=*}
        cached[${name%%:*}]=${line#*=}
    done <"$1"
    shift
    for option; do
        option=${option#-D}
        name=${option%%=*}
        name=${name%%:*}
        [[ -v cached[$name] && ${cached[$name]} == "${option#*=}" ]] || return 1
    done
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

# install_phase PACKAGE...: installs whichever of the packages are missing, as
# a phase, which may tell on the terminal (descriptor 3) that it waits for
# the package manager. Only this phase has it: a daemon that another phase
# starts must not hold the terminal, or a pipe it is, open.
install_phase() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    case ${#missing[@]} in
    0) ;;
    1) phase "Installing 1 Debian package: ${missing[0]}…" install_packages "${missing[@]}" 3>&1 ;;
    *) phase "Installing ${#missing[@]} Debian packages: ${missing[*]}…" install_packages "${missing[@]}" 3>&1 ;;
    esac
}

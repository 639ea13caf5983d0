# Configures a build folder once and then rebuilds only what changed. Sourced
# by the other tools.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"
sanitizers_build_dir="$repo_root/build-sanitizers"

# configure_once FOLDER [CMAKE_OPTION...]
configure_once() {
    local folder=$1
    shift
    [ -f "$folder/CMakeCache.txt" ] || cmake -S "$repo_root" -B "$folder" "$@"
}

# build_utility [FOLDER [CMAKE_OPTION...]]: everything, tests included, quietly.
build_utility() {
    local folder=${1:-$build_dir}
    shift || true
    configure_once "$folder" "$@" >/dev/null
    cmake --build "$folder" --parallel "$(nproc)" -- --no-print-directory >/dev/null
}

# build_program: the program alone, in the usual folder, with all the output.
build_program() {
    configure_once "$build_dir"
    cmake --build "$build_dir" --parallel "$(nproc)" --target action-dvr-setup
}

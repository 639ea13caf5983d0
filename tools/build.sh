# Configures a build folder once and then rebuilds only what changed. Sourced
# by the other tools.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"
sanitizers_build_dir="$repo_root/build-sanitizers"

# build_utility [FOLDER [CMAKE_OPTION...]]
build_utility() {
    local folder=${1:-$build_dir}
    shift || true
    [ -f "$folder/CMakeCache.txt" ] || cmake -S "$repo_root" -B "$folder" "$@" >/dev/null
    cmake --build "$folder" --parallel "$(nproc)" -- --no-print-directory >/dev/null
}

# Configures once and then rebuilds only what changed. Sourced by the other tools.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"

build_utility() {
    [ -f "$build_dir/CMakeCache.txt" ] || cmake -S "$repo_root" -B "$build_dir" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)" -- --no-print-directory >/dev/null
}

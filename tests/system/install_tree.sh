#!/usr/bin/env bash
# What `cmake --install` lays down: the program, a desktop entry and metainfo
# that validate cleanly, folder actions that leave opening folders to the file
# manager, the manual page, the licence, and the icon in every size; then the
# installed program does the main job, started in the folder and by the file
# managers' folder action.
# Usage: install_tree.sh BUILD_DIR
set -euo pipefail
build_dir=$1
here=$(dirname "${BASH_SOURCE[0]}")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
source "$here/check_install_tree.sh"
check_install_tree "$prefix"
"$here/end_to_end.sh" "$prefix/bin/action-dvr-setup"
"$here/end_to_end.sh" "$prefix/bin/action-dvr-setup" "$prefix/share/file-manager/actions/$app_id.desktop"

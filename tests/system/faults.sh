#!/usr/bin/env bash
# Installs the program and runs one fault or bad-input case against the
# installed copy. Usage: faults.sh BUILD_DIR FAULTY_IO_LIBRARY CASE
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
chmod 755 "$prefix"
cmake --install "$1" --prefix "$prefix" >/dev/null
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")/../support" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/faults.py" "$prefix/bin/action-dvr-setup" "$2" "$3"

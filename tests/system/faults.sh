#!/usr/bin/env bash
# Installs the program and runs one fault or bad-input case against the
# installed copy. Usage: faults.sh BUILD_DIR FAULTY_IO_LIBRARY CASE
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
chmod 755 "$prefix"
cmake --install "$1" --prefix "$prefix" >/dev/null
# Installed as whoever runs it (the install writes into the build folder);
# the cases run as root where they can, some mount (test_launcher.sh).
here=$(dirname "${BASH_SOURCE[0]}")
PYTHONPATH="$here/../support" "$here/../support/test_launcher.sh" --as-root /usr/bin/python3 \
    "$here/faults.py" "$prefix/bin/action-dvr-setup" "$2" "$3"

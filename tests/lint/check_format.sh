#!/usr/bin/env bash
# Fails, naming each file and line, where a source drifts from .clang-format.
# Finds the sources itself, so that it works in a source tree without git.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
find . \( -path './build*' -o -path './.git' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
echo "PASS: every source is formatted"

#!/usr/bin/env bash
# Fails, naming each file and line, where a source drifts from .clang-format.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "PASS: every source is formatted"

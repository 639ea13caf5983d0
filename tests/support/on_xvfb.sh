#!/usr/bin/env bash
# Runs a command on an X server of its own. Usage: on_xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_x_session
"$@"

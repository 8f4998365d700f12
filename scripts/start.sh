#!/usr/bin/env bash
# Builds Tarnwick and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ "$(id -u)" -eq 0 ]; then
  # The browser engine refuses its sandbox when run as root.
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/program/tarnwick "$@"

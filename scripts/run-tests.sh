#!/usr/bin/env bash
# Runs every test of a built tree (build/ unless another is named), headless.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build}
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export QT_QPA_PLATFORM=offscreen
# The tests wait on the web engine part of the time (one per processor kept
# them busy 72% of a sanitizer run): one more than the processors fills it.
ctest --test-dir "$tree" --output-on-failure -j "$(( $(nproc) + 1 ))"

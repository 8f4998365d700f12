#!/usr/bin/env bash
# Builds what the editor needs (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/program/tarnwick ]; then
  cat <<'NOTE'
The first start builds the editor before its window opens: that takes some
minutes (a quarter of an hour or more on two cores), with as many compile
jobs at a time as the machine has cores, and a few more. To run fewer (and
keep the machine usable meanwhile), start it as
  CMAKE_BUILD_PARALLEL_LEVEL=2 scripts/start.sh
Later starts only bring the build up to date.
NOTE
fi
bash scripts/build.sh program
if [ "$(id -u)" -eq 0 ]; then
  # The browser engine refuses its sandbox when run as root.
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/program/tarnwick "$@"

#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/:
# everything, or only the targets named (scripts/start.sh names "program").
# CMAKE_BUILD_PARALLEL_LEVEL=N limits the build to N jobs at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# TW_CONFIGURE_OPTIONS: more options for cmake (CI gives -DTW_LINE_TABLES_ONLY=ON).
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TW_CONFIGURE_OPTIONS:-}
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi

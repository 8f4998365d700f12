#!/usr/bin/env bash
# Builds Tarnwick with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (benchmarks left out) and runs every test there, headless.
# A finding fails its test; the sanitizers' options and the findings they
# let pass are set by the build (tests/sanitizers/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON -DTW_BUILD_BENCH=OFF
cmake --build build-asan
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export QT_QPA_PLATFORM=offscreen
# The tests wait on the web engine part of the time (one per processor kept
# them busy 72% of a sanitizer run): one more than the processors fills it.
ctest --test-dir build-asan --output-on-failure -j "$(( $(nproc) + 1 ))"

#!/usr/bin/env bash
# Builds Tarnwick with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (benchmarks left out) and runs every test there, headless.
# A finding fails its test; the sanitizers' options and the findings they
# let pass are set by the build (tests/sanitizers/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-sanitize.sh
bash scripts/run-tests.sh build-asan

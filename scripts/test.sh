#!/usr/bin/env bash
# Builds Tarnwick and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/run-tests.sh build

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/: the tree is
# instrumented, but only the targets and what they link are built. Running
# them is by hand (README), e.g.
#   build-fuzz/bench/fuzz/fuzz_lexer -max_total_time=60
set -euo pipefail
cd "$(dirname "$0")/.."
# clang, and libFuzzer's runtime (-fsanitize=fuzzer), which Debian ships
# apart from the compiler.
bash scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DTW_BUILD_FUZZ=ON -DTW_BUILD_BENCH=OFF
cmake --build build-fuzz --target fuzz_targets

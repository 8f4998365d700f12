#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/: the tree is
# instrumented, but only the targets and what they link are built. Running
# them is by hand (README), e.g.
#   build-fuzz/bench/fuzz/fuzz_lexer -max_total_time=60
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# clang, and libFuzzer's runtime (-fsanitize=fuzzer), which Debian ships
# apart from the compiler.
packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Run as root: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DTW_BUILD_FUZZ=ON -DTW_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-fuzz --target fuzz_targets

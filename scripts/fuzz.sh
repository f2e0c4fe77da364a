#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a bounded time.
#   scripts/fuzz.sh             every target, DM_FUZZ_SECONDS (default 20) each
#   FUZZ_SECONDS=600 scripts/fuzz.sh   a longer run
# Without clang there is nothing to build and the script says so.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang++ is not installed; no fuzz targets built"
  exit 0
fi
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDM_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDM_FUZZ_SECONDS="${FUZZ_SECONDS:-20}" > /dev/null
targets=$(cmake --build "$dir" --target help | sed -n 's/^\(fuzz_[a-z_]*\):.*/\1/p')
cmake --build "$dir" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target $targets
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir "$dir" -L fuzz --output-on-failure

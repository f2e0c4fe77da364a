#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/ and runs each for a short,
# bounded time on its seed corpus and its kept failures (tests/fuzz/corpus/NAME and
# tests/fuzz/regressions/NAME). Skipped when clang is not installed.
#
#   FUZZ_SECONDS=600 scripts/fuzz.sh            every target for ten minutes, one after another
#   FUZZ_TARGETS="stage_map url" scripts/fuzz.sh only these
#
# What a run learns is kept in build-fuzz/fuzz-work/NAME/corpus for the next run. An input
# that makes a target fail is written to build-fuzz/fuzz-work/NAME/findings/: fix the fault,
# then copy the input into tests/fuzz/regressions/NAME/ so every build's tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang is not installed; the fuzz targets are not built"
  exit 0
fi
seconds="${FUZZ_SECONDS:-5}"
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DDM_FUZZ=ON -DDM_BUILD_TESTS=OFF -DDM_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target dm_fuzz

targets="${FUZZ_TARGETS:-$(ls tests/fuzz/corpus)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
failed=0
for target in $targets; do
  work="$dir/fuzz-work/$target"
  mkdir -p "$work/corpus" "$work/findings"
  cp -n tests/fuzz/corpus/"$target"/* "$work/corpus/" 2> /dev/null || true
  regressions=()
  [ -d "tests/fuzz/regressions/$target" ] && regressions=("tests/fuzz/regressions/$target")
  if "$dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$work/findings/" -print_final_stats=1 "$work/corpus" "${regressions[@]}" \
      > "$work/log" 2>&1; then
    status="0 findings"
  else
    status="FAILED (input in $work/findings/)"
    failed=1
    tail -n 30 "$work/log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  echo "fuzz $target: ${runs:-0} executions in ${seconds} s, $status"
done
exit "$failed"

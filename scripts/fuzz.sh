#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/ and runs each for a short,
# bounded time on its seed corpus and its kept failures (the folders that
# dm_add_fuzz_target names, listed in build-fuzz/fuzz-targets.txt). Skipped when clang is
# not installed. CI runs it after the sanitizer pass.
#
#   FUZZ_SECONDS=600 scripts/fuzz.sh                  every target for ten minutes, one after another
#   FUZZ_TARGETS="stage_map url" scripts/fuzz.sh      only these
#
# What a run learns is kept in build-fuzz/fuzz-work/NAME/corpus for the next run. An input
# that makes a target fail is written to build-fuzz/fuzz-work/NAME/findings/: fix the fault,
# then copy the input into the target's regressions folder so every build's tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang is not installed; the fuzz targets are not built"
  exit 0
fi
seconds="${FUZZ_SECONDS:-5}"
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDM_FUZZ=ON \
  -DDM_BUILD_TESTS=OFF -DDM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target dm_fuzz

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
failed=0
while read -r target corpus regressions; do
  [ -n "$target" ] || continue
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $target "* ]]; then
    continue
  fi
  work="$dir/fuzz-work/$target"
  mkdir -p "$work/corpus" "$work/findings"
  cp -n "$corpus"/* "$work/corpus/" 2> /dev/null || true
  extra=()
  [ -d "$regressions" ] && extra=("$regressions")
  program=$(find "$dir/tests/fuzz" -type f -name "fuzz_$target" | head -n 1)
  if "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$work/findings/" \
      -print_final_stats=1 "$work/corpus" "${extra[@]}" > "$work/log" 2>&1; then
    status="0 findings"
  else
    status="FAILED (input in $work/findings/)"
    failed=1
    tail -n 30 "$work/log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  echo "fuzz $target: ${runs:-0} executions in ${seconds} s, $status"
done < "$dir/fuzz-targets.txt"
exit "$failed"

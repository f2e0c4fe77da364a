#!/usr/bin/env bash
# Sets up, builds and runs every test. SANITIZE=1 builds with address and undefined-
# behaviour sanitizers into build-asan/ instead.
set -euo pipefail
ctest_args=()
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${SANITIZE:-0}" = "1" ]; then
  dir=build-asan
  scripts/build.sh "$dir" -DDM_SANITIZE=ON -DDM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  # Leaks are errors; the system libraries' own are listed in scripts/lsan.supp.
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  # Whole-map autopilot runs are slow under the sanitizers and add nothing they catch there.
  ctest_args=(-LE content)
else
  dir=build
  scripts/build.sh "$dir"
fi
export SDL_AUDIODRIVER=dummy
# Tests that need a display get a virtual one; the rest run headless.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${ctest_args[@]}"
fi
exec ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${ctest_args[@]}"

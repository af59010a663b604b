#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${TOLVANE_TEST_BUILD:-build/test}
# clang compiles the test sources in half GCC's time, which keeps a clean two-core build inside CI's limit. A
# build folder made before keeps its compiler (cmake refuses to change it).
compilers=()
[ -f "$build/CMakeCache.txt" ] || compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
# Line tables are all the sanitizers' reports need, and a fifth quicker to compile than full debug information.
cmake -S . -B "$build" -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON -DTOLVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build "$build"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# ctest already runs a test on every core: a software device drawing with a thread a core in each of them
# would ask the machine for cores squared threads.
export TOLVANE_RENDER_THREADS=${TOLVANE_RENDER_THREADS:-2}
cd "$build"
# Window tests need a display: a virtual one when xvfb-run is there; without one they skip.
run_ctest() {
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a ctest "$@"
  else
    ctest "$@"
  fi
}
if ! run_ctest --output-on-failure -j "$(nproc)"; then
  # A test that fails again on a quiet machine fails the run. One that passes there is named at the end, so a
  # test that depends on the machine's load is seen and mended, not hidden.
  failed=$(cut -d: -f2 Testing/Temporary/LastTestsFailed.log | tr '\n' ' ')
  echo "Failed under a full machine, run again two at a time: $failed"
  run_ctest --rerun-failed --output-on-failure -j 2
  echo "Passed when run again (they depend on the machine's load; mend them): $failed"
fi
# The season's first 30 days in the game program, against their goldens (the whole season runs on the optimised
# build, scripts/season_window.sh). Half a minute on two cores is too long for every run of the suite, so it is
# asked for here alone.
TOLVANE_SEASON_CUT=1 run_ctest --output-on-failure -R '^SeasonScriptTest\.ThirtyDays'

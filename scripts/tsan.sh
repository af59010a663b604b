#!/usr/bin/env bash
# scripts/tsan.sh [TEST...]: builds the tests of the program's threads with ThreadSanitizer (build/tsan) and runs
# them: the software device's render tests painting on several threads, and the game-step worker's tests (frames
# reading the game against a stepping worker, the hooks that never wait for a step). Non-zero on any race or
# failure. The tests named run instead of the three below.
#   TOLVANE_TSAN_BUILD       build folder (build/tsan)
#   TOLVANE_RENDER_THREADS   threads the device paints with (4, so a small machine has races to find too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_TSAN_BUILD:-build/tsan}
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  tests=(test_platform_render test_engine_render test_app_common)
fi

# clang, as the sanitizer suite (scripts/test.sh); a build folder made before keeps its compiler.
compilers=()
[ -f "$build/CMakeCache.txt" ] || compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
# -O1, as ThreadSanitizer's guide suggests: a third less compile time than -O2 on a clean build; line tables are
# all its reports need.
cmake -S . -B "$build" -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTOLVANE_LTO=OFF -DTOLVANE_TSAN=ON -DTOLVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target "${tests[@]}"

export TOLVANE_RENDER_THREADS=${TOLVANE_RENDER_THREADS:-4}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
cd "$build"
status=0
for test in "${tests[@]}"; do
  filter='*'
  # Of the shell's common tests only the worker's have threads; the rest run in the sanitizer suite.
  [ "$test" = test_app_common ] && filter='GameStepWorker*'
  echo "== $test (${TOLVANE_RENDER_THREADS} painting threads)"
  "./tests/$test" --gtest_brief=1 --gtest_filter="$filter" || status=1
done
exit $status

#!/usr/bin/env bash
# scripts/tsan.sh [TEST...]: builds thread tests with ThreadSanitizer (build/tsan) and runs them: the render
# tests with the software device painting on several threads, and the game-step worker's tests (frames
# reading the game against stepping workers, and the hooks that never wait for a step). Not part of CI: run
# it after changing threads. The test programs named run instead of all. Non-zero on any race or failure.
#   TOLVANE_TSAN_BUILD       build folder (build/tsan)
#   TOLVANE_RENDER_THREADS   threads the device paints with (4, so a small machine has races to find too)
#   CMAKE_BUILD_PARALLEL_LEVEL  compile jobs (the machine's default when unset)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_TSAN_BUILD:-build/tsan}
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  tests=(test_platform_render test_engine_render test_app_common)
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_TSAN=ON -DTOLVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target "${tests[@]}"

export TOLVANE_RENDER_THREADS=${TOLVANE_RENDER_THREADS:-4}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
cd "$build"
status=0
for test in "${tests[@]}"; do
  filter='*'
  [ "$test" = test_app_common ] && filter='GameStepWorker*'
  echo "== $test (${TOLVANE_RENDER_THREADS} render threads)"
  "./tests/$test" --gtest_brief=1 --gtest_filter="$filter" || status=1
done
exit $status

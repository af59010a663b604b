#!/usr/bin/env bash
# scripts/tsan.sh [TEST...]: builds the render tests with ThreadSanitizer (build/tsan) and runs them with the
# software device painting on several threads. Not part of CI: run it after changing the device's threads.
# The tests named run instead of test_platform_render and test_engine_render. Non-zero on any race or failure.
#   TOLVANE_TSAN_BUILD       build folder (build/tsan)
#   TOLVANE_RENDER_THREADS   threads the device paints with (4, so a small machine has races to find too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_TSAN_BUILD:-build/tsan}
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  tests=(test_platform_render test_engine_render)
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_LTO=OFF -DTOLVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_C_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target "${tests[@]}"

export TOLVANE_RENDER_THREADS=${TOLVANE_RENDER_THREADS:-4}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
cd "$build"
status=0
for test in "${tests[@]}"; do
  echo "== $test (${TOLVANE_RENDER_THREADS} threads)"
  "./tests/$test" --gtest_brief=1 || status=1
done
exit $status

#!/usr/bin/env bash
# The game-step worker's thread tests under ThreadSanitizer: frames reading the game against stepping workers,
# and the hooks that never wait for a step. Only their test programs are built.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_TSAN_BUILD:-build/tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_TSAN=ON -DTOLVANE_BENCH=OFF
cmake --build "$build" --target test_app_common
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
"$build/tests/test_app_common" --gtest_filter='GameStepWorker*'

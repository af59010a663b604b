#!/usr/bin/env bash
# Plays seeded 365-day seasons of the normal and the large sample world (with and without a human club) on a
# Release build and prints each save's sha256: a speed change must leave every hash as it was.
#   scripts/season_check.sh                 print the hashes
#   scripts/season_check.sh EXPECTED        compare with a file of earlier output (exit 1 on any difference)
#   SEASON_CALLGRIND=1 scripts/season_check.sh   also count the large season's instructions under callgrind
# The build directory is build/rel unless TOLVANE_REL_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_REL_BUILD:-build/rel}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON -DTOLVANE_SANITIZE=OFF \
    -DTOLVANE_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target tolvane-headless tolvane_sample tolvane_sample_large >/dev/null

runner="$build/app/headless/tolvane-headless"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for world in sample sample-large; do
  for club in none 1; do
    args=(--content "$build/$world" --seed 1 --days 365 --quiet --save "$out/$world-$club.sav")
    [ "$club" = none ] || args+=(--user-club "$club")
    "$runner" "${args[@]}" >/dev/null
    echo "$world user-club=$club $(sha256sum "$out/$world-$club.sav" | cut -d' ' -f1)"
  done
done | tee "$out/hashes"

if [ "${SEASON_CALLGRIND:-0}" != 0 ]; then
  for days in 365 30; do
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$runner" --content "$build/sample-large" \
      --seed 1 --days "$days" --quiet 2>&1 | sed -n "s/.*I *refs: */large $days days: /p"
  done
fi

if [ $# -ge 1 ]; then
  diff "$1" "$out/hashes" && echo "hashes unchanged"
fi

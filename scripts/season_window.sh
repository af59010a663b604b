#!/usr/bin/env bash
# Plays the season script of the game program (tests/app/shell/season.script) on the optimised run build that
# scripts/run.sh makes, headless at 40 ms a frame with seed 7: once as it stands and once without its lines from
# "# save-load" to "# end save-load". Both must run to their last line (the script's own checks hold) and end with
# the same save in slot 2 and the same final league table; exit 1 otherwise.
#   SEASON_SCRIPT=FILE   another script of tests/app/shell (its answer files are found beside it)
# The build directory is build/run unless TOLVANE_RUN_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_RUN_BUILD:-build/run}
if [ ! -f "$build/CMakeCache.txt" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=OFF -DTOLVANE_TESTS=OFF \
    -DTOLVANE_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tolvane tolvane_sample >/dev/null

script=${SEASON_SCRIPT:-tests/app/shell/season.script}
scripts=$(dirname "$script")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# play NAME SAVE_AND_LOAD: the script in a folder of its own, with a copy of the sample root and the answer files.
play() {
  local dir="$out/$1"
  mkdir -p "$dir/shots"
  cp -r "$build/sample" "$dir/root"
  cp "$scripts"/*.txt "$dir/"
  if [ "$2" = yes ]; then
    cp "$script" "$dir/season.script"
  else
    sed '/^# save-load$/,/^# end save-load$/d' "$script" >"$dir/season.script"
  fi
  local start=$SECONDS
  if ! SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" "$build/app/shell/tolvane" \
    --root "$dir/root" --headless --fixed-step 40 --size 640x512 --seed 7 --script "$dir/season.script" \
    --shots "$dir/shots" >"$dir/out.txt" 2>"$dir/err.txt"; then
    grep -a '^tolvane:' "$dir/err.txt" >&2 || tail -n 20 "$dir/err.txt" >&2
    echo "season_window: the $1 run stopped" >&2
    exit 1
  fi
  echo "season_window: the $1 run took $((SECONDS - start)) s"
}

play saved yes
play straight no
if ! cmp -s "$out/saved/root/QV09_1.SAV" "$out/straight/root/QV09_1.SAV"; then
  echo "season_window: the save and load changed the game (slot 2 differs)" >&2
  exit 1
fi
if [ -f "$out/saved/shots/final_table.png" ] &&
  ! cmp -s "$out/saved/shots/final_table.png" "$out/straight/shots/final_table.png"; then
  echo "season_window: the final tables differ" >&2
  exit 1
fi
echo "season_window: both runs ended alike"

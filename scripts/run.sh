#!/usr/bin/env bash
# Builds the game without sanitizers and opens the game program's window (tolvane) on the compiled sample
# content; any arguments go to it. With --headless first it runs the headless runner instead (tolvane-headless
# and the further arguments, see --help; without any it plays a new game for 30 days with a manager at the
# first club that plays in a league). With --window first it starts the window program (tolvane-window: the
# renderer's test page; further arguments go to it); with --ui first, the window program's sample front end
# (tolvane-window --ui and the further arguments). --game first is the default, kept for older habits. With
# --script FILE first (and --screenshots DIR after it) the game plays that input script without a window, at a
# fixed 40 ms a frame, keeping the script's shots in DIR; further arguments go to the game (--seed N,
# --countries IDS, ...). TOLVANE_BUILD_JOBS sets the build's job count.
set -euo pipefail
cd "$(dirname "$0")/.."

# The game, the window program and the front end open a window: without a display they cannot, and would
# otherwise be built first only to stop (or, with a driver that draws nowhere, run unseen until killed).
case "${1:-}" in
  --headless|--script) ;;
  *)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
      echo "run.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open;" \
        "run it from a desktop, under xvfb-run, or without a window: bash scripts/run.sh --headless" \
        "(a game of 30 days) or --script FILE" >&2
      exit 1
    fi
    ;;
esac

bash scripts/setup.sh

build=${TOLVANE_RUN_BUILD:-build/run}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=OFF -DTOLVANE_TESTS=OFF \
  -DTOLVANE_BENCH=OFF >/dev/null
# One compile job a core, as far as memory goes: an optimised compile or link step takes up to about 1.5 GB.
jobs=${TOLVANE_BUILD_JOBS:-}
if [ -z "$jobs" ]; then
  cores=$(nproc)
  memory_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null || echo 0)
  jobs=$((memory_mb / 1536))
  [ "$jobs" -gt "$cores" ] && jobs=$cores
  [ "$jobs" -lt 1 ] && jobs=1
fi
cmake --build "$build" -j "$jobs"

if [ "${1:-}" = "--ui" ]; then
  shift
  exec "$build/app/window/tolvane-window" --ui "$@"
fi
if [ "${1:-}" = "--window" ]; then
  shift
  exec "$build/app/window/tolvane-window" "$@"
fi
if [ "${1:-}" = "--headless" ]; then
  shift
  if [ $# -eq 0 ]; then
    set -- --seed 1 --days 30 --user-club league
  fi
  exec "$build/app/headless/tolvane-headless" "$@"
fi
if [ "${1:-}" = "--script" ]; then
  if [ $# -lt 2 ]; then
    echo "usage: bash scripts/run.sh --script FILE [--screenshots DIR] [game options]" >&2
    exit 1
  fi
  script=$(realpath -- "$2")
  shift 2
  shots=()
  if [ "${1:-}" = "--screenshots" ]; then
    if [ $# -lt 2 ]; then
      echo "--screenshots needs a folder" >&2
      exit 1
    fi
    mkdir -p -- "$2"
    shots=(--shots "$(realpath -- "$2")")
    shift 2
  fi
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec "$build/app/shell/tolvane" --root "$build/sample" --headless \
    --fixed-step 40 --script "$script" \
    "${shots[@]}" "$@"
fi
if [ "${1:-}" = "--game" ]; then
  shift
fi
# Started in its content folder rather than with --root, the game saves where an installed game would: in the
# user's own folder ($XDG_DATA_HOME/tolvane/saves).
build=$(realpath -- "$build")
cd "$build/sample"
exec "$build/app/shell/tolvane" "$@"

#!/usr/bin/env bash
# The page checker over the sample flow: the game program (the run build, as scripts/run.sh builds it) walks
# every page a manager plays on (tests/ui/scripts/page_check.txt: a new game with a human manager in a league,
# the hub's pages, the inbox, the first match day) at 640x512 and 1280x1024 in each of the seven languages, and
# each page is checked once it has settled. One line per finding (page, size, language, element, what is
# wrong), then "pages: N checked, F findings"; the exit status is non-zero on any finding or a walk that broke.
#   TOLVANE_RUN_BUILD   the build folder to use (default build/run, built first)
#   CHECK_LANGUAGES     the languages (default: english french german italian spanish russian dutch)
#   CHECK_SIZES         the window sizes (default: 640x512 1280x1024)
#   CHECK_JOBS          walks at once (default 3)
#   CHECK_SHOTS         a folder to keep each walk's shots in (DIR/LANGUAGE-SIZE), for looking at the pages
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

build=${TOLVANE_RUN_BUILD:-}
if [ -z "$build" ]; then
  build=build/run
  bash scripts/setup.sh >/dev/null
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=OFF -DTOLVANE_TESTS=OFF \
    -DTOLVANE_BENCH=OFF >/dev/null
  cmake --build "$build" >/dev/null
fi
program="$build/app/shell/tolvane"
root="$build/sample"
[ -x "$program" ] || { echo "check_pages: no game program at $program" >&2; exit 2; }

languages=${CHECK_LANGUAGES:-english french german italian spanish russian dutch}
sizes=${CHECK_SIZES:-640x512 1280x1024}
jobs=${CHECK_JOBS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

walk() {
  local language=$1 size=$2
  local folder="$work/$language-$size"
  mkdir -p "$folder"
  cp -r "$root" "$folder/root"
  local shots=()
  if [ -n "${CHECK_SHOTS:-}" ]; then
    mkdir -p "$CHECK_SHOTS/$language-$size"
    shots=(--shots "$(realpath "$CHECK_SHOTS/$language-$size")")
  fi
  if SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$folder" XDG_CONFIG_HOME="$folder" "$program" --headless \
    --root "$folder/root" --script "$repo/tests/ui/scripts/page_check.txt" --fixed-step 40 --size "$size" \
    --language "$language" --seed 7 --countries 29 "${shots[@]}" >/dev/null 2>"$folder/err.txt"; then
    echo ok >"$folder/status"
  else
    echo "$language $size: the walk broke: $(grep -av '^page-' "$folder/err.txt" | grep -a 'tolvane:' | tail -1)" \
      >"$folder/status"
  fi
}

running=0
for language in $languages; do
  for size in $sizes; do
    walk "$language" "$size" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
done
wait

pages=0
broken=0
: >"$work/findings"
for folder in "$work"/*/; do
  pages=$((pages + $(grep -a '^page-checked: ' "$folder/err.txt" | sort -u | wc -l)))
  grep -a '^page-check: ' "$folder/err.txt" | sed 's/^page-check: //' | sort -u >>"$work/findings" || true
  if [ "$(cat "$folder/status")" != ok ]; then
    cat "$folder/status"
    broken=$((broken + 1))
  fi
done
cat "$work/findings"
findings=$(wc -l <"$work/findings")
echo "pages: $pages checked, $findings findings"
[ "$findings" -eq 0 ] && [ "$broken" -eq 0 ]

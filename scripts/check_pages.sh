#!/usr/bin/env bash
# The page checker over every sample page: the game program (the run build, as scripts/run.sh builds it) walks
# every page a manager plays on (tests/ui/scripts/page_check.txt: a new game with a human manager in a league,
# the hub's pages, the inbox, the first match day and the pages of a played match, the club's business,
# players and staff, a save and a failed save and load), and the window program walks the pages only its sample
# flow shows (tests/ui/scripts/page_check_front.txt: the front end's pages, the quit dialog, the list of clubs,
# the club and record pages, the exception pages and the dialogs the program opens by number), each at
# 640x512 and 1280x1024 in each of the seven languages, and each page is checked once it has settled. One line
# per finding (page, size, language, element, what is wrong), then "pages: N checked, F findings" (N counts
# each page once for each size and language); the exit status is non-zero on any finding or a walk that broke.
#   TOLVANE_RUN_BUILD   the build folder to use (default build/run, built first)
#   CHECK_LANGUAGES     the languages (default: english french german italian spanish russian dutch)
#   CHECK_SIZES         the window sizes (default: 640x512 1280x1024)
#   CHECK_WALKS         the walks (default: game front)
#   CHECK_JOBS          walks at once (default 3)
#   CHECK_SHOTS         a folder to keep each walk's shots in (DIR/WALK-LANGUAGE-SIZE), for looking at the pages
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
game="$build/app/shell/tolvane"
window="$build/app/window/tolvane-window"
root="$build/sample"
[ -x "$game" ] || { echo "check_pages: no game program at $game" >&2; exit 2; }
[ -x "$window" ] || { echo "check_pages: no window program at $window" >&2; exit 2; }

languages=${CHECK_LANGUAGES:-english french german italian spanish russian dutch}
sizes=${CHECK_SIZES:-640x512 1280x1024}
walks=${CHECK_WALKS:-game front}
jobs=${CHECK_JOBS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

walk() {
  local kind=$1 language=$2 size=$3
  local folder="$work/$kind-$language-$size"
  mkdir -p "$folder"
  local shots=()
  if [ -n "${CHECK_SHOTS:-}" ]; then
    mkdir -p "$CHECK_SHOTS/$kind-$language-$size"
    shots=(--shots "$(realpath "$CHECK_SHOTS/$kind-$language-$size")")
  fi
  local command
  if [ "$kind" = game ]; then
    cp -r "$root" "$folder/root"
    # Slot 2's save cannot be written: a folder stands where its file goes, so the walk's save there fails.
    mkdir -p "$folder/root/QV09_1.SAV/kept"
    command=("$game" --headless --root "$folder/root" --script "$repo/tests/ui/scripts/page_check.txt"
      --seed 7 --countries 29)
  else
    command=("$window" --ui --headless --root "$root" --script "$repo/tests/ui/scripts/page_check_front.txt")
  fi
  # The language as a player keeps it in the settings file (Spanish and Dutch have no command-line word).
  mkdir -p "$folder/tolvane"
  printf '[Options]\nLanguage=%s\n' "$language" >"$folder/tolvane/settings.ini"
  if SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$folder" XDG_CONFIG_HOME="$folder" "${command[@]}" --fixed-step 40 \
    --size "$size" "${shots[@]}" >/dev/null 2>"$folder/err.txt"; then
    echo ok >"$folder/status"
  else
    echo "$kind $language $size: the walk broke: $(grep -av '^page-' "$folder/err.txt" | grep -a 'tolvane' | tail -1)" \
      >"$folder/status"
  fi
}

running=0
for kind in $walks; do
  for language in $languages; do
    for size in $sizes; do
      walk "$kind" "$language" "$size" &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
      fi
    done
  done
done
wait

broken=0
: >"$work/checked"
: >"$work/findings"
for folder in "$work"/*/; do
  grep -a '^page-checked: ' "$folder/err.txt" >>"$work/checked" || true
  grep -a '^page-check: ' "$folder/err.txt" | sed 's/^page-check: //' >>"$work/findings" || true
  if [ "$(cat "$folder/status")" != ok ]; then
    cat "$folder/status"
    broken=$((broken + 1))
  fi
done
sort -u "$work/findings" -o "$work/findings"
cat "$work/findings"
# The two programs name a page's file in their own case.
pages=$(tr '[:upper:]' '[:lower:]' <"$work/checked" | sort -u | wc -l)
findings=$(wc -l <"$work/findings")
echo "pages: $pages checked, $findings findings"
[ "$findings" -eq 0 ] && [ "$broken" -eq 0 ]

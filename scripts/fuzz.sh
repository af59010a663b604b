#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [TARGET...]: builds the libFuzzer targets with clang (build/fuzz), makes their
# seeds from the compiled sample content and a short saved sample game, and runs every target (or the ones
# named) for SECONDS each (default 60). Findings are left in build/fuzz/findings/<target>/; the small inputs a
# run keeps are merged into the regression corpus tests/fuzz/corpus/<target>/ that the test build replays.
# Non-zero when any target found a crash, a hang or a leak.
#   TOLVANE_FUZZ_BUILD       build folder (build/fuzz)
#   TOLVANE_FUZZ_KEEP_BYTES  largest input kept for the corpus (16384; 0 keeps nothing)
#   TOLVANE_FUZZ_IDLE        stop a target early once its coverage has not grown for this many seconds
#                            (0, the default, runs each for SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
idle=${TOLVANE_FUZZ_IDLE:-0}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 1
fi

bash scripts/setup.sh --fuzz

build=${TOLVANE_FUZZ_BUILD:-build/fuzz}
keep_bytes=${TOLVANE_FUZZ_KEEP_BYTES:-16384}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_FUZZ=ON \
  -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF -DTOLVANE_LTO=OFF >/dev/null
cmake --build "$build" --target fuzz_all

seeds="$build/seeds"
rm -rf "$seeds"
"$build/tests/fuzz/tolvane-fuzz-seeds" "$build/sample" "$build/tests/fuzz/content" "$seeds"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/tests/fuzz/fuzz_*; do targets+=("${bin##*/fuzz_}"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
  bin="$build/tests/fuzz/fuzz_$target"
  [ -x "$bin" ] || { echo "no fuzz target $target" >&2; exit 1; }
  work="$build/work/$target"
  findings="$build/findings/$target"
  corpus="tests/fuzz/corpus/$target"
  mkdir -p "$work" "$findings" "$corpus" "$seeds/$target"
  log="$build/findings/$target.log"
  echo "== $target: ${seconds}s"
  started=$(date +%s) stopped=0
  "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$seeds/$target" "$corpus" >"$log" 2>&1 &
  fuzzer=$!
  if [ "$idle" -gt 0 ]; then
    last_cov="" last_growth=$started
    while kill -0 "$fuzzer" 2>/dev/null; do
      sleep 5
      cov=$(grep -o "cov: [0-9]*" "$log" | tail -1 || true)
      now=$(date +%s)
      if [ "$cov" != "$last_cov" ]; then
        last_cov=$cov last_growth=$now
      elif [ $((now - last_growth)) -ge "$idle" ]; then
        kill -TERM "$fuzzer" 2>/dev/null && stopped=1
        break
      fi
    done
  fi
  status=0
  wait "$fuzzer" || status=$?
  # libFuzzer ends a run it was told to stop with 72; a finding exits non-zero otherwise.
  if [ "$status" -ne 0 ] && ! [ "${stopped:-0}" -eq 1 -a "$status" -eq 72 ]; then
    failed+=("$target")
    grep -E "^==[0-9]+==ERROR|^SUMMARY|runtime error|Test unit written" "$log" | head -5 || true
  fi
  runs=$(grep -E "^stat::number_of_executed_units" "$log" | tail -1 | grep -o "[0-9]*$" || true)
  final=$(grep -oE "cov: [0-9]+ ft: [0-9]+" "$log" | tail -1 || true)
  echo "   ${runs:-?} runs in $(($(date +%s) - started))s, ${final:-no coverage line}"

  if [ "$keep_bytes" -gt 0 ]; then
    small="$build/small/$target"
    rm -rf "$small" && mkdir -p "$small"
    find "$work" -type f -size -"$((keep_bytes + 1))"c -exec cp {} "$small/" \;
    # The smallest set with the edge coverage of the old corpus and the new inputs replaces the inputs earlier
    # runs kept (named by their hash); the ones named by hand (the regression inputs of mended faults) stay.
    merged="$build/merged/$target"
    rm -rf "$merged" && mkdir -p "$merged"
    if "$bin" -merge=1 -use_counters=0 -timeout=20 -rss_limit_mb=4096 "$merged" "$corpus" "$small" \
        >"$build/findings/$target.merge.log" 2>&1; then
      find "$corpus" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
      cp "$merged"/* "$corpus"/ 2>/dev/null || true
    else
      echo "merging the kept inputs of $target failed: $build/findings/$target.merge.log"
    fi
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (logs and inputs under $build/findings)"
  exit 1
fi
echo "No findings in ${#targets[@]} targets."

#!/usr/bin/env bash
# Lists, for every field the screens register, the sample pages that bind it or the reason none does
# (scripts/field_census_reasons.txt), and last the line "fields: B bound of T, U unbound with a reason, N
# unbound without one". It runs the census test of the test build (build/test, or TOLVANE_TEST_BUILD), which
# fails on a field that is neither bound nor given a reason; so does this script.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOLVANE_TEST_BUILD:-build/test}
program="$build/tests/test_ui"
if [ ! -x "$program" ]; then
  echo "no $program: build the tests first (cmake --build $build --target test_ui)" >&2
  exit 1
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
TOLVANE_FIELD_CENSUS_OUT="$out" "$program" --gtest_filter='FieldCensus.*' --gtest_brief=1 >&2 || status=$?
cat "$out"
exit "$status"

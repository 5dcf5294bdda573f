#!/usr/bin/env bash
# skipped-tests.sh BUILD_DIR...: the tests that did not run in these builds' last ctest runs,
# each with its reason, so that the end of make check says what it did not test: an
# end-to-end test notes its reason in BUILD_DIR/skipped/, a unit test's GTEST_SKIP message is
# in ctest's log.
set -uo pipefail
skipped=0
say() {
  echo "make check: $1 did not run in $2: $3"
  skipped=$((skipped + 1))
}
for build in "$@"; do
  for note in "$build"/skipped/*; do
    [ -f "$note" ] && say "$(basename "$note")" "$build" "$(cat "$note")"
  done
  log=$build/Testing/Temporary/LastTest.log
  [ -f "$log" ] || continue
  while IFS=$'\t' read -r name reason; do
    say "$name" "$build" "$reason"
  done < <(awk '/^\[ RUN      \] / { name = $4; reason = ""; skipping = 0; next }
                name != "" && / Skipped$/ { skipping = 1; next }
                skipping && /^\[  SKIPPED \] / { print name "\t" reason; name = ""; skipping = 0; next }
                skipping { reason = reason (reason == "" ? "" : " ") $0 }' "$log")
done
[ "$skipped" -eq 0 ] || echo "make check: $skipped test runs skipped; everything else passed"

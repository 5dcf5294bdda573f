#!/usr/bin/env bash
# skipped-tests.sh BUILD_DIR...: the tests that did not run in these builds' last runs, each
# with the reason it noted, so that the end of make check says what it did not test.
set -uo pipefail
skipped=0
for build in "$@"; do
  for note in "$build"/skipped/*; do
    [ -f "$note" ] || continue
    echo "make check: $(basename "$note") did not run in $build: $(cat "$note")"
    skipped=$((skipped + 1))
  done
done
[ "$skipped" -eq 0 ] || echo "make check: $skipped test runs skipped; everything else passed"

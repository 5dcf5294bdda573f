#!/usr/bin/env bash
# make bench: a release build, every tools/bench-*.sh side by side with its peer, and one
# table of the results.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELT_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
for script in tools/bench-*.sh; do
  echo "== $(basename "$script")"
  BENCH_SUMMARY=$summary "$script" "$build"
done
echo
awk -F '\t' 'BEGIN {
    printf "%-52s %9s %9s %7s %7s %10s\n", "benchmark", "ours s", "peer s", "ratio", "goal", "peak KiB"
  }
  { printf "%-52s %9s %9s %7s %7s %10s\n", $1, $2, $3, $4, $5, $6 }' "$summary"

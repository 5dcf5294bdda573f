#!/usr/bin/env bash
# The list pass benchmark against `grep -c '|'` on the same generated lists, side by side:
# 1,000 and 1,000,000 entries; best of three runs each; the time ratio and peak memory.
#   tools/bench-list.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target gen_list list_pass_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source tools/lib-bench.sh

# Microseconds of the fastest of three runs; peak resident KiB of the last. OUT keeps the
# last run's output.
best_of_three() {
  local out=$1 best="" took peak
  shift
  for _ in 1 2 3; do
    read -r took peak < <(bench_timed "$out" "$@")
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best $peak"
}

printf '%10s %12s %12s %7s %12s %12s\n' entries bench_s grep_s ratio bench_KiB grep_KiB
declare -A peaks
for n in 1000 1000000; do
  list="$work/list-$n.lst"
  "$build/bench/gen_list" "$n" >"$list"
  cat "$list" >/dev/null  # both read it from the page cache
  read -r bench_us bench_kib < <(best_of_three "$work/report-$n" "$build/bench/list_pass_bench" "$list")
  read -r grep_us grep_kib < <(best_of_three "$work/grep" grep -c '|' "$list")
  peaks[$n]=$bench_kib
  if [ "$n" -eq 1000000 ]; then
    bench_row "list pass vs grep -c '|' (1,000,000 entries)" "$(us_to_s "$bench_us")" \
      "$(us_to_s "$grep_us")" "<= 1.5" "$bench_kib"
  fi
  awk -v n="$n" -v b="$bench_us" -v g="$grep_us" -v bk="$bench_kib" -v gk="$grep_kib" 'BEGIN {
    printf "%10d %12.3f %12.3f %7.2f %12d %12d\n", n, b / 1e6, g / 1e6, b / g, bk, gk }'
done
tr '\n' ' ' <"$work/report-1000000"
echo
echo "peak memory difference, 1,000,000 vs 1,000 entries: $(( ${peaks[1000000]} - ${peaks[1000]} )) KiB"

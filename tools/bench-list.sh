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

# Seconds of the fastest of three runs; peak resident KiB of the last.
best_of_three() {
  local best="" peak=0 start end took
  for _ in 1 2 3; do
    start=$(date +%s%N)
    # Into a file, not /dev/null: grep stops at the first match when it sees /dev/null.
    /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/out"
    end=$(date +%s%N)
    took=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    peak=$(cat "$work/peak")
  done
  echo "$best $peak"
}

# One row for the make bench table: name, ours and peer in microseconds, goal, peak KiB.
summary() {
  [ -n "${BENCH_SUMMARY:-}" ] || return 0
  awk -v n="$1" -v a="$2" -v b="$3" -v g="$4" -v k="$5" \
    'BEGIN { printf "%s\t%.3f\t%.3f\t%.2f\t%s\t%d\n", n, a / 1e6, b / 1e6, a / b, g, k }' >>"$BENCH_SUMMARY"
}

printf '%10s %12s %12s %7s %12s %12s\n' entries bench_s grep_s ratio bench_KiB grep_KiB
declare -A peaks
for n in 1000 1000000; do
  list="$work/list-$n.lst"
  "$build/bench/gen_list" "$n" >"$list"
  cat "$list" >/dev/null  # both read it from the page cache
  read -r bench_us bench_kib < <(best_of_three "$build/bench/list_pass_bench" "$list")
  read -r grep_us grep_kib < <(best_of_three grep -c '|' "$list")
  peaks[$n]=$bench_kib
  [ "$n" -eq 1000000 ] && summary "list pass vs grep -c '|' (1,000,000 entries)" \
    "$bench_us" "$grep_us" "<= 1.5" "$bench_kib"
  awk -v n="$n" -v b="$bench_us" -v g="$grep_us" -v bk="$bench_kib" -v gk="$grep_kib" 'BEGIN {
    printf "%10d %12.3f %12.3f %7.2f %12d %12d\n", n, b / 1e6, g / 1e6, b / g, bk, gk }'
done
echo "$("$build/bench/list_pass_bench" "$work/list-1000000.lst" | tr '\n' ' ')"
echo "peak memory difference, 1,000,000 vs 1,000 entries: $(( ${peaks[1000000]} - ${peaks[1000]} )) KiB"

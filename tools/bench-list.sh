#!/usr/bin/env bash
# The list pass benchmark against `grep -c '|'` and a mawk one-liner that cuts one field and
# tests one character, on the same generated lists side by side: 1,000, 1,000,000 and
# 2,000,000 entries; the median of five rounds each, the three taking turns in every round
# so that a busy machine slows all of them alike; the time ratios and peak memory.
#   tools/bench-list.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target gen_list list_pass_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source tools/lib-bench.sh
mawk_program='substr($0, 29, 1) == "I" { n++ } END { print n + 0 }'
rounds=5

printf '%10s %10s %10s %10s %7s %7s %10s\n' entries bench_s grep_s mawk_s /grep /mawk bench_KiB
declare -A peaks
for n in 1000 1000000 2000000; do
  list="$work/list-$n.lst"
  "$build/bench/gen_list" "$n" >"$list"
  cat "$list" >/dev/null  # all of them read it from the page cache
  bench_runs=() grep_runs=() mawk_runs=()
  for _ in $(seq "$rounds"); do
    read -r took bench_kib < <(bench_timed "$work/report-$n" "$build/bench/list_pass_bench" "$list")
    bench_runs+=("$took")
    read -r took _ < <(bench_timed "$work/grep" grep -c '|' "$list")
    grep_runs+=("$took")
    read -r took _ < <(bench_timed "$work/mawk" mawk "$mawk_program" "$list")
    mawk_runs+=("$took")
  done
  bench_us=$(median "${bench_runs[@]}")
  grep_us=$(median "${grep_runs[@]}")
  mawk_us=$(median "${mawk_runs[@]}")
  peaks[$n]=$bench_kib
  if [ "$n" -gt 1000 ]; then
    label=$(echo "$n" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
    bench_row "list pass vs grep -c '|' ($label entries)" "$(us_to_s "$bench_us")" \
      "$(us_to_s "$grep_us")" "<= 1.1" "$bench_kib"
    bench_row "list pass vs mawk cut and test ($label entries)" "$(us_to_s "$bench_us")" \
      "$(us_to_s "$mawk_us")" "< 1" "$bench_kib"
  fi
  awk -v n="$n" -v b="$bench_us" -v g="$grep_us" -v m="$mawk_us" -v bk="$bench_kib" 'BEGIN {
    printf "%10d %10.3f %10.3f %10.3f %7.2f %7.2f %10d\n", n, b / 1e6, g / 1e6, m / 1e6, b / g, b / m, bk }'
done
tr '\n' ' ' <"$work/report-2000000"
echo
echo "peak memory difference, 2,000,000 vs 1,000 entries: $(( ${peaks[2000000]} - ${peaks[1000]} )) KiB"

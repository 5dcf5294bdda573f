#!/usr/bin/env bash
# The list pass benchmark against `grep -c '|'` and a mawk one-liner that cuts one field and
# tests one character, on the same generated lists side by side: 1,000, 1,000,000 and
# 2,000,000 entries; best of three runs each; the time ratios and peak memory.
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

printf '%10s %10s %10s %10s %7s %7s %10s\n' entries bench_s grep_s mawk_s /grep /mawk bench_KiB
declare -A peaks
for n in 1000 1000000 2000000; do
  list="$work/list-$n.lst"
  "$build/bench/gen_list" "$n" >"$list"
  cat "$list" >/dev/null  # all of them read it from the page cache
  read -r bench_us bench_kib < <(best_of_three "$work/report-$n" "$build/bench/list_pass_bench" "$list")
  read -r grep_us _ < <(best_of_three "$work/grep" grep -c '|' "$list")
  read -r mawk_us _ < <(best_of_three "$work/mawk" mawk "$mawk_program" "$list")
  peaks[$n]=$bench_kib
  if [ "$n" -gt 1000 ]; then
    label=$(echo "$n" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
    bench_row "list pass vs grep -c '|' ($label entries)" "$(us_to_s "$bench_us")" \
      "$(us_to_s "$grep_us")" "<= 1.5" "$bench_kib"
    bench_row "list pass vs mawk cut and test ($label entries)" "$(us_to_s "$bench_us")" \
      "$(us_to_s "$mawk_us")" "< 1" "$bench_kib"
  fi
  awk -v n="$n" -v b="$bench_us" -v g="$grep_us" -v m="$mawk_us" -v bk="$bench_kib" 'BEGIN {
    printf "%10d %10.3f %10.3f %10.3f %7.2f %7.2f %10d\n", n, b / 1e6, g / 1e6, m / 1e6, b / g, b / m, bk }'
done
tr '\n' ' ' <"$work/report-2000000"
echo
echo "peak memory difference, 2,000,000 vs 1,000 entries: $(( ${peaks[2000000]} - ${peaks[1000]} )) KiB"

#!/usr/bin/env bash
# The --map pass (today's directory read and indexed, the list read once and its boards paired)
# against the plain list pass over the same generated list: lists of 1,000 and 2,000,000
# entries against a generated directory of 100,000 of today's boards; best of three runs each;
# the time ratio, the peak memory and the directory's own size.
#   tools/bench-today.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target gen_list gen_today list_pass_bench today_map_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source tools/lib-bench.sh

# Microseconds of the fastest of three runs; peak resident KiB of the last.
best_of_three() {
  local out=$1 best="" took peak
  shift
  for _ in 1 2 3; do
    read -r took peak < <(bench_timed "$out" "$@")
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best $peak"
}

today=$work/syncterm.lst
"$build/bench/gen_today" 100000 >"$today"
today_kib=$(( $(stat -c %s "$today") / 1024 ))
printf '%10s %10s %10s %7s %10s %12s\n' entries map_s pass_s /pass map_KiB directory_KiB
declare -A peaks
for n in 1000 2000000; do
  list=$work/list-$n.lst
  "$build/bench/gen_list" "$n" >"$list"
  cat "$list" "$today" >/dev/null  # both read from the page cache
  read -r map_us map_kib < <(best_of_three "$work/map-$n" "$build/bench/today_map_bench" "$list" "$today")
  read -r pass_us _ < <(best_of_three "$work/pass-$n" "$build/bench/list_pass_bench" "$list")
  peaks[$n]=$map_kib
  if [ "$n" -gt 1000 ]; then
    bench_row "--map vs the list pass (2,000,000 vs 100,000 boards)" "$(us_to_s "$map_us")" \
      "$(us_to_s "$pass_us")" "<= 3" "$map_kib"
  fi
  awk -v n="$n" -v m="$map_us" -v p="$pass_us" -v mk="$map_kib" -v dk="$today_kib" 'BEGIN {
    printf "%10d %10.3f %10.3f %7.2f %10d %12d\n", n, m / 1e6, p / 1e6, m / p, mk, dk }'
done
tr '\n' ' ' <"$work/map-2000000"
echo
echo "peak memory difference, 2,000,000 vs 1,000 entries: $(( ${peaks[2000000]} - ${peaks[1000]} )) KiB"
# The memory goal: the directory's own size and a few MB (4 MiB here), flat in the list's size.
bench_row "--map peak memory (2,000,000 / 1,000 entries, KiB)" "${peaks[2000000]}" "${peaks[1000]}" \
  "~1" "${peaks[2000000]}"
bench_row "--map peak memory / (directory + 4 MiB), KiB" "${peaks[2000000]}" \
  "$(( today_kib + 4096 ))" "<= 1" "${peaks[2000000]}"

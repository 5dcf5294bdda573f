#!/usr/bin/env bash
# A 1 GiB list without a single line end, read by the list pass benchmark against `wc -l`:
# the reader keeps the first 64 KiB of a line and skips the rest, so its memory stays that of
# an ordinary list. One run each (the file is large); the time ratio and peak memory.
#   tools/bench-long-line.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target list_pass_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source tools/lib-bench.sh

file=$work/one-line.lst
head -c 1073741824 /dev/zero | tr '\0' 'x' >"$file"

read -r bench_us bench_kib < <(bench_timed "$work/out" "$build/bench/list_pass_bench" "$file")
read -r peer_us peer_kib < <(bench_timed "$work/out" wc -l "$file")
printf '%12s %12s %7s %12s %12s\n' bench_s wc_s ratio bench_KiB wc_KiB
awk -v b="$bench_us" -v g="$peer_us" -v bk="$bench_kib" -v gk="$peer_kib" 'BEGIN {
  printf "%12.3f %12.3f %7.2f %12d %12d\n", b / 1e6, g / 1e6, b / g, bk, gk }'
bench_row "list pass vs wc -l (1 GiB, no line end)" "$(us_to_s "$bench_us")" \
  "$(us_to_s "$peer_us")" "bounded" "$bench_kib"

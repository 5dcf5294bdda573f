#!/usr/bin/env bash
# Times the "/i" import against the awk peer on generated mail-merge files of 10,000 and
# 100,000 records, side by side, and prints the ratio and the import's peak memory.
#   tools/bench-import.sh [BUILD_DIR]      (default: build)
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in gen_merge import_bench; do
  [ -x "$build/bench/$tool" ] || { echo "build $build/bench/$tool first (make build)" >&2; exit 1; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelt-bench-import-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
source "$here/tools/lib-bench.sh"

for records in 10000 100000; do
  input=$scratch/merge-$records.txt
  "$build/bench/gen_merge" "$records" >"$input"
  cat "$input" >/dev/null  # both runs start with the file in the page cache
  read -r import_us peak < <(bench_timed "$scratch/report" "$build/bench/import_bench" "$input" "$scratch")
  import_s=$(us_to_s "$import_us")
  report=$(cat "$scratch/report")
  read -r peer_us _ < <(bench_timed "$scratch/peer.lst" awk -f "$here/bench/import_peer.awk" "$input")
  peer_s=$(us_to_s "$peer_us")
  printf '%7d records (%d lines): import %.3f s, awk peer %.3f s, import/peer %.2f\n' \
    "$records" $((records * 122)) "$import_s" "$peer_s" \
    "$(awk -v a="$import_s" -v b="$peer_s" 'BEGIN { print a / b }')"
  echo "        $report"
  if [ "$records" -eq 100000 ]; then
    bench_row "import vs awk peer (100,000 records)" "$import_s" "$peer_s" "< 1" "$peak"
  fi
done

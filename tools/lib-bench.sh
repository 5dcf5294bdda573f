# Sourced by the tools/bench-*.sh scripts: one timed run, and one row of the make bench table.
# The end-to-end harness's waits come with it: a bench waits for the programs it started to
# end before it removes their folder (e2e_stop_tmux, e2e_wait_ended).
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"

# bench_timed OUT COMMAND...: runs COMMAND once with its output into OUT (a file, not /dev/null:
# grep stops at the first match when it sees /dev/null); prints microseconds and peak KiB.
bench_timed() {
  local out=$1 start end
  shift
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$out.peak" "$@" >"$out"
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(cat "$out.peak")"
}

# median NUMBER...: the middle one (of an even count, the lower middle).
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Microseconds as seconds.
us_to_s() { awk -v us="$1" 'BEGIN { printf "%.6f", us / 1e6 }'; }

# bench_row NAME OURS_S PEER_S GOAL PEAK_KIB: a row for make bench's table, when it asks for one.
bench_row() {
  [ -n "${BENCH_SUMMARY:-}" ] || return 0
  awk -v n="$1" -v a="$2" -v b="$3" -v g="$4" -v k="$5" \
    'BEGIN { printf "%s\t%.3f\t%.3f\t%.2f\t%s\t%s\n", n, a, b, a / b, g, k }' >>"$BENCH_SUMMARY"
}

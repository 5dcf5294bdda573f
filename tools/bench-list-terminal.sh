#!/usr/bin/env bash
# The real program in tmux, from its start to the end screen, over a generated list with a
# filter that passes no board (every call class avoided), against `grep -c '|'` on the same
# file: 1,000,000 and 2,000,000 entries, best of three each. The time in tmux includes the
# start of the tmux session and the polling of its screen; the floor printed beside it is
# that same harness around a program that prints the end screen's text at once.
#   tools/bench-list-terminal.sh [BUILD_DIR]      (default: build)
set -euo pipefail
source "$(dirname "$0")/lib-bench.sh"
build=${1:-build}
for tool in bench/gen_list quelt; do
  [ -x "$build/$tool" ] || { echo "build $build/$tool first (make build)" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }
quelt=$(realpath "$build/quelt")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelt-bench-terminal-XXXXXX")
socket=quelt-bench-terminal-$$
trap 'e2e_stop_tmux "$socket"; rm -rf "$scratch"' EXIT
printf 'set -g status off\n' >"$scratch/tmux.conf"
printf '#!/bin/sh\nprintf "End of List reached"\nexec sleep 60\n' >"$scratch/floor.sh"
chmod +x "$scratch/floor.sh"

# The filter file: no flag, computer type or software rule; classes A, B, L and 8 avoided.
{
  for line in 61 61 9; do
    for _ in $(seq "$line"); do printf ' 0 '; done
    printf '\r\n'
  done
  printf ' 1  1  1  1  0  0 \r\n 6 \r\n 1 \r\n 0 \r\n-1 \r\n'
} >"$scratch/quelt.flt"

# Seconds from the start of the session to the end screen on it.
end_screen_seconds() {
  local program=$1 start deadline
  start=$(date +%s.%N)
  deadline=$((SECONDS + 120))
  tmux -L "$socket" -f "$scratch/tmux.conf" new-session -d -s bench -x 80 -y 25 \
    "cd '$scratch' && exec env TERM=xterm-256color LANG=C.UTF-8 '$program'"
  until tmux -L "$socket" capture-pane -p -t bench | grep -qF "End of List reached"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "timed out waiting for the end screen" >&2; exit 1; }
    sleep 0.002
  done
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.6f\n", b - a }'
  e2e_stop_tmux "$socket"
}

best_seconds() {
  local best="" took
  for _ in 1 2 3; do
    took=$("$@")
    best=$(awk -v a="$took" -v b="${best:-$took}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

printf '%10s %10s %10s %10s %7s\n' entries tmux_s floor_s grep_s ratio
floor=$(best_seconds end_screen_seconds "$scratch/floor.sh")
for n in 1000000 2000000; do
  # A preamble short enough for one page: the run reaches the end screen without a key.
  "$build/bench/gen_list" "$n" | grep -v "Notes on reading" >"$scratch/plimsol.lst"
  cat "$scratch/plimsol.lst" >/dev/null  # both read it from the page cache
  terminal=$(best_seconds end_screen_seconds "$quelt")
  best_grep=""
  for _ in 1 2 3; do
    read -r took _ < <(bench_timed "$scratch/grep" grep -c '|' "$scratch/plimsol.lst")
    if [ -z "$best_grep" ] || [ "$took" -lt "$best_grep" ]; then best_grep=$took; fi
  done
  grep_s=$(us_to_s "$best_grep")
  label=$(echo "$n" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
  awk -v n="$n" -v t="$terminal" -v f="$floor" -v g="$grep_s" 'BEGIN {
    printf "%10d %10.3f %10.3f %10.3f %7.2f\n", n, t, f, g, t / g }'
  bench_row "program in tmux, no board passes, vs grep ($label entries)" "$terminal" "$grep_s" \
    "<= 1.5" "-"
done

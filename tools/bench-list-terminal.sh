#!/usr/bin/env bash
# The real program in tmux, from its start to the end screen, over a generated list with a
# filter that passes no board (every call class avoided), against `grep -c '|'` on the same
# file: 1,000,000 and 2,000,000 entries, the median of five rounds, the two taking turns in
# every round. Where the time goes beyond the pass: the time in tmux includes the start of
# the tmux session and the polling of its screen (floor_s: that same harness around a program
# that prints the end screen's text at once), and the program's own start-up, first screens
# and end screen (start_s: the program in the harness over a list of one board); pass_s is
# the headless pass over the same list (bench/list_pass_bench, a whole process).
#   tools/bench-list-terminal.sh [BUILD_DIR]      (default: build)
set -euo pipefail
source "$(dirname "$0")/lib-bench.sh"
build=${1:-build}
for tool in bench/gen_list bench/list_pass_bench quelt; do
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

rounds=5
median_seconds() {
  local runs=()
  for _ in $(seq "$rounds"); do runs+=("$("$@")"); done
  median "${runs[@]}"
}

# A preamble short enough for one page: the run reaches the end screen without a key.
write_list() { "$build/bench/gen_list" "$1" | grep -v "Notes on reading" >"$scratch/plimsol.lst"; }

printf '%10s %10s %10s %10s %10s %10s %7s\n' entries tmux_s floor_s start_s pass_s grep_s ratio
floor=$(median_seconds end_screen_seconds "$scratch/floor.sh")
write_list 1
start=$(median_seconds end_screen_seconds "$quelt")
for n in 1000000 2000000; do
  write_list "$n"
  cat "$scratch/plimsol.lst" >/dev/null  # all of them read it from the page cache
  terminal_runs=() grep_runs=() pass_runs=()
  for _ in $(seq "$rounds"); do
    terminal_runs+=("$(end_screen_seconds "$quelt")")
    read -r took _ < <(bench_timed "$scratch/grep" grep -c '|' "$scratch/plimsol.lst")
    grep_runs+=("$(us_to_s "$took")")
    read -r took _ < <(bench_timed "$scratch/pass" "$build/bench/list_pass_bench" "$scratch/plimsol.lst")
    pass_runs+=("$(us_to_s "$took")")
  done
  terminal=$(median "${terminal_runs[@]}")
  grep_s=$(median "${grep_runs[@]}")
  pass_s=$(median "${pass_runs[@]}")
  label=$(echo "$n" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
  awk -v n="$n" -v t="$terminal" -v f="$floor" -v s="$start" -v p="$pass_s" -v g="$grep_s" 'BEGIN {
    printf "%10d %10.3f %10.3f %10.3f %10.3f %10.3f %7.2f\n", n, t, f, s, p, g, t / g }'
  bench_row "program in tmux, no board passes, vs grep ($label entries)" "$terminal" "$grep_s" \
    "<= 1.5" "-"
done

#!/usr/bin/env bash
# How fast a call takes a flood: 50 MB of ANSI art (tools/flood_board.py) from a loopback telnet
# board, timed from the board's accept until its last bytes (an end marker alone on a cleared
# screen) are on the 80 x 25 tmux pane, against `cat` of the same bytes into a pane of its own.
# Then the keys during a flood that does not end: ALT-B opens the history (the cursor goes) and
# Escape closes it (the cursor comes back), each timed from tmux send-keys to the pane showing it.
#   tools/bench-call-flood.sh [BUILD_DIR]      (default: build)
#   FLOOD_RUNS (3), FLOOD_MB (50), FLOOD_KEYS (10 of each key)
set -uo pipefail
build=${1:-build}
[ -x "$build/quelt" ] || { echo "build $build/quelt first (make build)" >&2; exit 1; }
tools=$(realpath "$(dirname "$0")")
source "$tools/lib-bench.sh"
source "$tools/../tests/e2e/lib.sh"
e2e_setup "$build/quelt" "$tools/.."
cp "$E2E_SRC"/examples/* "$E2E_DIR"/
E2E_KEEP=0
runs=${FLOOD_RUNS:-3} megabytes=${FLOOD_MB:-50} keys=${FLOOD_KEYS:-10}
marker="THE FLOOD IS OVER"
art=$E2E_ROOT/flood.ans
python3 "$tools/flood_board.py" make "$art" "$megabytes"

now_ns() { date +%s%N; }
# Polls the pane until CONDITION holds; prints the time it was seen, or fails after 300 s.
seen_ns() {
  local deadline=$((SECONDS + 300))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.005
  done
  now_ns
}
marker_shown() { _e2e_tmux capture-pane -p -t app | grep -qF "$marker"; }
cursor_is() { [ "$(_e2e_tmux display-message -p -t app '#{cursor_flag}')" = "$1" ]; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
# min and median of the numbers on stdin
min_median() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s", v[1], v[int((NR + 1) / 2)] }'; }

pane_times=$E2E_ROOT/pane.times call_times=$E2E_ROOT/call.times
open_times=$E2E_ROOT/open.times close_times=$E2E_ROOT/close.times

for ((run = 1; run <= runs; run++)); do
  _e2e_tmux kill-session -t app >/dev/null 2>&1
  start=$(now_ns)
  _e2e_tmux new-session -d -s app -x 80 -y 25 "cat $(printf %q "$art"); sleep 600"
  end=$(seen_ns marker_shown) || e2e_fail "the end of the flood never showed"
  echo $((end - start)) >>"$pane_times"
  echo "tmux pane, cat of $megabytes MB: $(ms $((end - start))) ms"
done
e2e_stop_tmux  # the next server takes the network modem's environment

python3 "$tools/flood_board.py" serve "$art" "$E2E_ROOT/ports" "$E2E_ROOT/board.log" 900 &
E2E_PEER_PID=$!
e2e_wait_file "$E2E_ROOT/ports" || e2e_fail "the flood board did not start"
source "$E2E_ROOT/ports"
export QUELT_COM1=telnet
hang_up() {
  e2e_keys M-x
  e2e_wait_board "   1 2400 Club" 60
}
connected_ns() { awk -v n="$1" '/^connected/ && ++seen == n { print $2 }' "$E2E_ROOT/board.log"; }

e2e_map_board "127.0.0.1:$once_port"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
for ((run = 1; run <= runs; run++)); do
  [ "$run" -gt 1 ] && e2e_dial_again
  end=$(seen_ns marker_shown) || e2e_fail "the end of the flood never showed"
  start=$(connected_ns "$run")
  echo $((end - start)) >>"$call_times"
  echo "quelt call, $megabytes MB over telnet: $(ms $((end - start))) ms"
  hang_up
done

e2e_map_board "127.0.0.1:$endless_port"
e2e_dial_again
sleep 1  # well into the flood
for ((k = 1; k <= keys; k++)); do
  start=$(now_ns)
  e2e_keys M-b
  end=$(seen_ns cursor_is 0) || e2e_fail "ALT-B never showed the history"
  echo $((end - start)) >>"$open_times"
  sleep 0.2
  start=$(now_ns)
  e2e_keys Escape
  end=$(seen_ns cursor_is 1) || e2e_fail "Escape never showed the call"
  echo $((end - start)) >>"$close_times"
  sleep 0.2
done
read -r open_min open_median < <(min_median <"$open_times")
read -r close_min close_median < <(min_median <"$close_times")
echo "keys during the flood, ALT-B to the history shown: min $(ms "$open_min") ms, median $(ms "$open_median") ms"
echo "keys during the flood, Escape to the call shown: min $(ms "$close_min") ms, median $(ms "$close_median") ms"
hang_up
e2e_keys Escape
e2e_leave_through_credits x

read -r pane_min pane_median < <(min_median <"$pane_times")
read -r call_min call_median < <(min_median <"$call_times")
echo "$megabytes MB flood, min / median of $runs: quelt $(ms "$call_min") / $(ms "$call_median") ms," \
  "tmux pane $(ms "$pane_min") / $(ms "$pane_median") ms"
bench_row "call flood $megabytes MB, quelt vs a tmux pane" "$(us_to_s $((call_median / 1000)))" \
  "$(us_to_s $((pane_median / 1000)))" 0.5 -

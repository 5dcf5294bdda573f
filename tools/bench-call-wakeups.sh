#!/usr/bin/env bash
# How often the program wakes while a call is idle: voluntary context switches of the quelt
# process over 5 s with nothing typed and nothing arriving, in tmux, once on a Hayes modem on a
# pseudo-terminal (tests/e2e/hayes_modem.py) and once on the network modem with a telnet board
# (tests/e2e/telnet_board.py).
#   tools/bench-call-wakeups.sh [BUILD_DIR]      (default: build)
set -uo pipefail
build=${1:-build}
[ -x "$build/quelt" ] || { echo "build $build/quelt first (make build)" >&2; exit 1; }
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$build/quelt" "$(dirname "$0")/.."
cp "$E2E_SRC"/examples/* "$E2E_DIR"/
E2E_KEEP=0

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$(cat "$E2E_META/pid")/status"; }
# Prints the switches of the 5 s after the call has gone quiet.
idle_call_switches() {
  sleep 1  # the board's greeting and the telnet negotiation are over
  local before after
  before=$(switches)
  sleep 5
  after=$(switches)
  echo $((after - before))
}

e2e_start_peer hayes_modem.py device 60 "the modem"
export QUELT_COM1=$(cat "$E2E_PEER_DIR/device") QUELT_LOCK_DIR=$E2E_PEER_DIR
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "Name?"
echo "serial line, idle 5 s: $(idle_call_switches) voluntary context switches"
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
kill "$E2E_PEER_PID" 2>/dev/null
e2e_wait_ended "$E2E_PEER_PID"
e2e_stop_tmux  # the next server takes the network modem's environment

e2e_start_peer telnet_board.py ports 60 "the boards"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet
e2e_map_board "127.0.0.1:$art_port"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "type here>"
echo "network modem, idle 5 s: $(idle_call_switches) voluntary context switches"
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x

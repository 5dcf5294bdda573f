#!/usr/bin/env bash
# A 20 MB ZMODEM download: sz on a loopback telnet board (tests/e2e/transfer_board.py) to quelt
# in tmux, from the Enter of the board's command to the end of sz, against the same sz piped
# straight into rz over a socket pair, each the best of five runs; and the same file uploaded,
# quelt's sz to the board's rz, from the Enter of the path to the end of rz. Also quelt's peak
# memory before the first transfer and after the last of each way.
#   tools/bench-transfer.sh [BUILD_DIR]      (default: build)
set -uo pipefail
build=${1:-build}
[ -x "$build/quelt" ] || { echo "build $build/quelt first (make build)" >&2; exit 1; }
command -v sz >/dev/null || { echo "lrzsz is not installed" >&2; exit 1; }
source "$(dirname "$0")/lib-bench.sh"
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$build/quelt" "$(dirname "$0")/.."
cp "$E2E_SRC"/examples/* "$E2E_DIR"/
E2E_KEEP=0
size=20971520

e2e_start_peer transfer_board.py ports 300 "the file board"
source "$E2E_PEER_DIR/ports"
mkdir -p "$E2E_PEER_DIR/files" "$E2E_ROOT/peer-in" "$E2E_ROOT/Downloads"
head -c "$size" /dev/urandom >"$E2E_PEER_DIR/files/big.bin"
cat "$E2E_PEER_DIR/files/big.bin" >/dev/null

# The peer: sz and rz on the two ends of a socket pair, best of five.
peer=$(python3 - "$E2E_PEER_DIR/files" "$E2E_ROOT/peer-in" <<'PEER'
import os, socket, subprocess, sys, time
best = None
for _ in range(5):
    for name in os.listdir(sys.argv[2]):
        os.unlink(os.path.join(sys.argv[2], name))
    a, b = socket.socketpair()
    start = time.monotonic()
    sender = subprocess.Popen(["sz", "big.bin"], stdin=a, stdout=a, stderr=subprocess.DEVNULL,
                              cwd=sys.argv[1])
    receiver = subprocess.Popen(["rz", "-R", "-b"], stdin=b, stdout=b, stderr=subprocess.DEVNULL,
                                cwd=sys.argv[2])
    a.close(); b.close()
    sender.wait(); receiver.wait()
    took = time.monotonic() - start
    best = took if best is None else min(best, took)
print("%.3f" % best)
PEER
)

export QUELT_COM1=telnet QUELT_DOWNLOADS=$E2E_ROOT/Downloads
e2e_map_board "127.0.0.1:$telnet_port"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "THE FILE BOARD"
pid=$(cat "$E2E_META/pid")
peak() { awk '/^VmHWM/ { print $2 }' "/proc/$pid/status"; }
# timed_session COMMAND PROGRAM: Enter starts the board's COMMAND; took is the microseconds
# until its log says that PROGRAM ended well.
timed_session() {
  local line="$1 ended 0" ended start deadline
  ended=$(grep -c "^$line$" "$E2E_PEER_DIR/log")
  start=$(date +%s%N)
  e2e_keys Enter
  deadline=$((SECONDS + 60))
  until [ "$(grep -c "^$line$" "$E2E_PEER_DIR/log")" -gt "$ended" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the board's $2 did not end"
    sleep 0.005
  done
  took=$(( ($(date +%s%N) - start) / 1000 ))
}

best=
for run in 1 2 3 4 5; do
  rm -f "$E2E_ROOT/Downloads"/*
  e2e_type "send big.bin"
  e2e_wait_for "files> send big.bin"
  [ "$run" = 1 ] && before=$(peak)
  timed_session send sz
  e2e_wait_for "Received big.bin, 20,971,520 bytes" 30
  cmp -s "$E2E_PEER_DIR/files/big.bin" "$E2E_ROOT/Downloads/big.bin" || e2e_fail "the file differs"
  e2e_keys Space
  e2e_wait_gone "Press a key to go back to the call."
  [ -z "$best" ] || [ "$took" -lt "$best" ] && best=$took
done
after=$(peak)
ours=$(us_to_s "$best")
printf '20 MB ZMODEM download: quelt over telnet %.3f s, sz | rz %.3f s, ratio %.2f; quelt peak %s KiB before, %s KiB after\n' \
  "$ours" "$peer" "$(awk -v a="$ours" -v b="$peer" 'BEGIN { print a / b }')" "$before" "$after"

upload_best=
for run in 1 2 3 4 5; do
  rm -f "$E2E_PEER_DIR/uploads"/*
  e2e_type "recv"
  e2e_wait_for "files> recv"
  e2e_keys Enter
  e2e_keys M-u
  e2e_wait_for "Escape goes back to the call."
  e2e_keys z
  e2e_wait_for "File to send:"
  e2e_type "$E2E_PEER_DIR/files/big.bin"
  timed_session recv rz
  e2e_wait_for "Sent big.bin, 20,971,520 bytes" 30
  cmp -s "$E2E_PEER_DIR/files/big.bin" "$E2E_PEER_DIR/uploads/big.bin" || e2e_fail "the upload differs"
  e2e_keys Space
  e2e_wait_gone "Press a key to go back to the call."
  [ -z "$upload_best" ] || [ "$took" -lt "$upload_best" ] && upload_best=$took
done
upload_after=$(peak)
uploaded=$(us_to_s "$upload_best")
printf '20 MB ZMODEM upload: quelt over telnet %.3f s, sz | rz %.3f s, ratio %.2f; quelt peak %s KiB after\n' \
  "$uploaded" "$peer" "$(awk -v a="$uploaded" -v b="$peer" 'BEGIN { print a / b }')" "$upload_after"
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
bench_row "20 MB ZMODEM download via telnet vs sz | rz" "$ours" "$peer" "<= 1.25" "$after"
bench_row "20 MB ZMODEM upload via telnet vs sz | rz" "$uploaded" "$peer" "<= 1.25" "$upload_after"

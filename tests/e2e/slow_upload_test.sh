#!/usr/bin/env bash
# Uploads to boards that read slowly or stall (tests/e2e/transfer_board.py's recvslow and
# recvstall), over telnet, raw TCP and SSH (Debian's sshd, taken as the SSH test takes it,
# whose login runs the same board on its terminal): each file arrives whole and is never taken
# for a hang-up, quelt's peak memory stays within a few MB of what the call took before, and
# Escape in an upload to a board that reads 20,000 bytes a second reaches the board in
# seconds, not after what was queued.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
command -v sz >/dev/null && command -v rz >/dev/null || e2e_skip "lrzsz is not installed"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer transfer_board.py ports 600 "the file board"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet HOME=$E2E_DIR/home
mkdir -p "$HOME"
head -c 1048576 /dev/urandom >"$E2E_ROOT/upload.bin"
head -c 31457280 /dev/urandom >"$E2E_ROOT/huge.bin"
most_growth_kib=8192  # a few MB above the call's own peak
# AddressSanitizer keeps freed memory in quarantine, so a sanitized build's peak says nothing of
# quelt's own: the bound is for the plain build.
if ldd "$E2E_QUELT" 2>/dev/null | grep -q libasan; then most_growth_kib=$((1024 * 1024)); fi

_prompt_last() { [ "$(e2e_screen | grep -v '^$' | tail -n 1)" = "files>" ]; }
command_line() {  # types a board command at its prompt and waits for its echo
  _e2e_poll _prompt_last 30 || e2e_fail "the board's prompt did not come back"
  e2e_type "$1"
  e2e_wait_for "files> $1"
  e2e_keys Enter
}
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$(cat "$E2E_META/pid")/status"; }
send_file() {  # FILE: ALT-U, ZMODEM, the path
  e2e_keys M-u
  e2e_wait_for "Escape goes back to the call."
  e2e_keys z
  e2e_wait_for "File to send:"
  e2e_type "$1"
  e2e_keys Enter
}
back_to_call() {
  e2e_wait_for "Press a key to go back to the call." 60
  e2e_keys Space
  e2e_wait_gone "Press a key to go back to the call."
}

# upload_table LOG UPLOADS: each board of the table takes the whole file; LOG is where the
# board notes its ends, UPLOADS where its rz writes.
upload_table() {
  local log=$1 uploads=$2 before board
  before=$(peak_kib)
  for board in "recvslow 200000" "recvstall 3"; do
    local ended
    ended=$(grep -c "^${board%% *} ended 0$" "$log")
    command_line "$board"
    send_file "$E2E_ROOT/upload.bin"
    e2e_wait_for "Sent upload.bin, 1,048,576 bytes" 60
    e2e_screen | grep -q "hung up" && e2e_fail "$board: a slow board was taken for a hang-up"
    _board_ended() { [ "$(grep -c "^${board%% *} ended 0$" "$log")" -gt "$ended" ]; }
    _e2e_poll _board_ended 30 || e2e_fail "$board: the board's rz did not end well: $(cat "$log")"
    cmp -s "$E2E_ROOT/upload.bin" "$uploads/upload.bin" || e2e_fail "$board: the file differs"
    rm -f "$uploads/upload.bin"
    back_to_call
  done
  local growth=$(($(peak_kib) - before))
  echo "  peak memory grew $growth KiB over the uploads"
  [ "$growth" -le "$most_growth_kib" ] || e2e_fail "quelt's peak memory grew $growth KiB"
}

# cancel_slow [LOG]: 30 MB to a board that reads 20,000 bytes a second, for 10 s, then Escape:
# memory stays flat, the box counts what the board and the buffers between took (the SSH
# window of 2 MB among them, which no cancel can call back), and the board's rz, noting its end
# in LOG, takes the cancel once it has read what its buffers took before it (some 10 s here,
# where the queue of old took 25 minutes). First on a call, before a fast transfer has grown
# the board's socket buffers, which would hold megabytes more.
cancel_slow() {
  local log=${1:-} before
  before=$(peak_kib)
  command_line "recvslow 20000"
  send_file "$E2E_ROOT/huge.bin"
  e2e_wait_for "of 31,457,280" 30
  sleep 10
  local shown
  shown=$(e2e_screen | grep -o 'Bytes: *[0-9,]*' | tr -dc 0-9)
  [ "${shown:-0}" -le 4000000 ] || e2e_fail "the box counts $shown bytes for 10 s at 20,000 bytes/s"
  local cancelled_at=$SECONDS
  e2e_keys Escape
  e2e_wait_for "Cancelled" 40
  if [ -n "$log" ]; then
    _slow_ended() { grep -q "^recvslow ended" "$log"; }
    _e2e_poll _slow_ended 40 || e2e_fail "the board's rz went on after the cancel (box: $shown bytes)"
    echo "  the board's rz took the cancel after $((SECONDS - cancelled_at)) s"
  fi
  local growth=$(($(peak_kib) - before))
  echo "  peak memory grew $growth KiB (to $(peak_kib) KiB) over 10 s of a 20,000 bytes/s upload (box: $shown bytes)"
  [ "$growth" -le "$most_growth_kib" ] || e2e_fail "quelt's peak memory grew $growth KiB"
  back_to_call
}

for carrier in "" " raw"; do
  echo "telnet${carrier}:"
  port=$telnet_port
  [ -n "$carrier" ] && port=$raw_port
  e2e_map_board "127.0.0.1:$port$carrier"
  e2e_start
  e2e_first_board
  e2e_dial_first_use 1 2400
  e2e_keys Enter
  e2e_wait_for "THE FILE BOARD"
  [ -z "$carrier" ] && cancel_slow "$E2E_PEER_DIR/log"
  upload_table "$E2E_PEER_DIR/log" "$E2E_PEER_DIR/uploads"
  e2e_hang_up
  e2e_keys Escape
  e2e_leave_through_credits x
done

# SSH: a user of the test's own, whose login is the board.
source "$E2E_SRC/tests/e2e/sshd_lib.sh"
if ! sshd_setup; then
  echo "SSH part skipped: $sshd_why_not"
  e2e_pass
fi
mkdir -p "$SSHD_DIR/board/uploads"
cp "$E2E_SRC/tests/e2e/transfer_board.py" "$E2E_SRC/tests/e2e/telnet_board.py" "$SSHD_DIR/"
chmod 777 "$SSHD_DIR/board/uploads"
: >"$SSHD_DIR/board.log"
chmod 666 "$SSHD_DIR/board.log"
ssh_port=$(sshd_free_port)
sshd_start board "$ssh_port" \
  "python3 $SSHD_DIR/transfer_board.py --stdio $SSHD_DIR/board $SSHD_DIR/board.log" \
  -o KbdInteractiveAuthentication=no

echo "ssh:"
e2e_map_board "127.0.0.1:$ssh_port ssh $user"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "Trust it and add it to ~/.ssh/known_hosts (Y/N)?"
e2e_type "Y"
e2e_wait_for "Password:"
e2e_type "$password"
e2e_keys Enter
e2e_wait_for "THE FILE BOARD"
upload_table "$SSHD_DIR/board.log" "$SSHD_DIR/board/uploads"
cancel_slow  # the board goes on reading what its window took; the call is hung up
e2e_hang_up
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

#!/usr/bin/env bash
# The end of ZMODEM downloads through Debian's telnetd (tests/e2e/telnetd_board.py), on fresh
# calls: the board's sz exits as on a real board (telnetd throws away its "OO" as the tty is
# flushed, and sends a Synch), the board's prompt holds an "O", and it takes hotkeys. Nothing
# of quelt's rz may reach the board once its sz is gone: the board's log holds only the keys
# typed here.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
command -v sz >/dev/null && command -v rz >/dev/null || e2e_skip "lrzsz is not installed"
[ -x /usr/sbin/telnetd ] || e2e_skip "telnetd is not installed (apt-get install inetutils-telnetd)"
[ "$(id -u)" = 0 ] || e2e_skip "telnetd needs root"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
mkdir -p "$E2E_ROOT/peer/files"
head -c 1048576 /dev/urandom >"$E2E_ROOT/peer/files/random.bin"
e2e_start_peer telnetd_board.py ports 170 "the telnetd board"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet
downloads=$E2E_ROOT/Downloads
export QUELT_DOWNLOADS=$downloads
e2e_map_board "127.0.0.1:$telnetd_port"

_prompt_last() { [ "$(e2e_screen | grep -v '^$' | tail -n 1)" = "THE BOARD O>" ]; }
board_keys() { grep -e '^key' -e '^sz' -e '^called' "$E2E_PEER_DIR/log" | tr '\n' ' '; }

e2e_start
e2e_first_board
expected=""
for call in 1 2 3; do
  if [ "$call" = 1 ]; then
    e2e_dial_first_use 1 2400
    e2e_keys Enter
  else
    e2e_dial_again
  fi
  e2e_wait_for "TELNETD FILE BOARD" 30
  _e2e_poll _prompt_last 30 || e2e_fail "the board's prompt did not come"
  e2e_type d
  name=random.bin
  [ "$call" = 1 ] || name=random.$((call - 1)).bin
  e2e_wait_for "Received $name, 1,048,576 bytes, into" 60
  cmp -s "$E2E_PEER_DIR/files/random.bin" "$downloads/$name" || e2e_fail "$name differs"
  e2e_wait_peer_log "sz ended 0" 30
  e2e_keys Space
  e2e_wait_gone "Press a key to go back to the call."
  _e2e_poll _prompt_last 30 || e2e_fail "the board's prompt did not come back"
  # rz is gone once the box says so: anything of it came to the board before this key.
  e2e_type q
  expected+="called key 64 sz ended 0 key 71 "
  _board_heard() { [ "$(board_keys)" = "$expected" ]; }
  _e2e_poll _board_heard 30 || e2e_fail "the board was typed into: $(board_keys), not $expected"
  e2e_hang_up
done
ls -A "$downloads" | grep -q -e '\.part$' -e '^\.quelt' && e2e_fail "leftovers: $(ls -A "$downloads")"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

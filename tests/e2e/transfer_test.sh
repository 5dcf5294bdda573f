#!/usr/bin/env bash
# Files during a call, against lrzsz on a loopback board (tests/e2e/transfer_board.py): a
# ZMODEM download that starts itself, ALT-D and ALT-U with each protocol, names the board
# should not get to choose, a name already taken, Escape and a hang-up in the middle, and a
# PATH without lrzsz. Every file is compared byte for byte.
# As root it runs in a mount namespace of its own, for a small tmpfs that fills up.
if [ "$(id -u)" = 0 ] && [ -z "${QUELT_E2E_OWN_MOUNTS:-}" ] && unshare -m true 2>/dev/null; then
  QUELT_E2E_OWN_MOUNTS=1 exec unshare -m bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
umask 022  # the mode every received file must get
command -v sz >/dev/null && command -v rz >/dev/null || e2e_skip "lrzsz is not installed"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer transfer_board.py ports 170 "the file board"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet
downloads=$E2E_ROOT/Downloads  # made by the first download
export QUELT_DOWNLOADS=$downloads
files=$E2E_PEER_DIR/files
uploads=$E2E_PEER_DIR/uploads
mkdir -p "$files" "$uploads"
: >"$files/zero"
printf 'x' >"$files/one"
head -c 1048576 /dev/urandom >"$files/random.bin"
head -c 20971520 /dev/urandom >"$files/big.bin"
head -c 4096 /dev/urandom >"$files/blocks.bin"  # XMODEM pads to its block size
mkdir -p "$E2E_ROOT/etc"
printf 'not yours\n' >"$E2E_PEER_DIR/escape.txt"
printf 'abs\n' >"$E2E_ROOT/etc/passwd"
printf 'blank\n' >"$files/two words.txt"
printf 'cp437\n' >"$files/$(printf 'caf\202.txt')"
printf 'ctl\n' >"$files/$(printf 'bad\001name')"
printf 'tail\n' >"$files/tail.txt"
head -c 300000 /dev/urandom >"$E2E_ROOT/upload.bin"

same() {  # BOARD_FILE RECEIVED_FILE
  cmp -s "$1" "$2" || e2e_fail "$2 differs from $1: $(ls -l "$1" "$2" 2>&1)"
}
board_says() { e2e_wait_peer_log "$1" 30; }
back_to_call() {
  e2e_wait_for "Press a key to go back to the call." 60
  e2e_keys Space
  e2e_wait_gone "Press a key to go back to the call."
}
# The board's prompt is the last line: what is typed now goes to the board, not to a program
# of lrzsz that is still ending there.
_prompt_last() { [ "$(e2e_screen | grep -v '^$' | tail -n 1)" = "files>" ]; }
# XMODEM and YMODEM have no end quelt watches for but its program's exit: the prompt the board
# sends as its own program ends may reach quelt's while that is still ending, and go with it
# (the slower the machine, the likelier). An empty line brings the prompt again.
prompt_back() {
  _e2e_poll _prompt_last 5 && return
  e2e_keys Enter
  _e2e_poll _prompt_last 30 || e2e_fail "the board's prompt did not come back"
}
command_line() {  # types a board command at its prompt and waits for its echo
  _e2e_poll _prompt_last 30 || e2e_fail "the board's prompt did not come back"
  e2e_type "$1"
  e2e_wait_for "files> $1"
  e2e_keys Enter
}

# quelt started afresh with one more setting in its environment, calling the telnet board.
call_file_board_with() {  # NAME=VALUE
  e2e_map_board "127.0.0.1:$telnet_port"
  local quelt=$E2E_QUELT
  E2E_QUELT=$(command -v env)
  e2e_start "$1" "$quelt"
  E2E_QUELT=$quelt
  e2e_first_board
  e2e_dial_first_use 1 2400
  e2e_keys Enter
  e2e_wait_for "THE FILE BOARD"
}

# ALT-U: the path typed on the bottom row, Backspace rubbing out.
upload() {  # BOARD_COMMAND KEY NAME_ON_BOARD
  command_line "$1"
  e2e_keys M-u
  e2e_wait_for "Escape goes back to the call."
  e2e_keys "$2"
  e2e_wait_for "File to send:"
  e2e_type "$E2E_ROOT/upload.binX"
  e2e_keys BSpace Enter
  e2e_wait_for "Sent upload.bin, 300,000 bytes" 30
  board_says "$1 ended 0"
  same "$E2E_ROOT/upload.bin" "$uploads/$3"
  rm -f "$uploads/$3"
  back_to_call
  # The board's receiver said ZRINIT before the key: no text of the call.
  e2e_screen | grep -qF 'B0100' && e2e_fail "the board's ZRINIT was drawn"
}

e2e_map_board "127.0.0.1:$telnet_port"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "THE FILE BOARD"

# A ZMODEM send starts the receiver by itself; the header is not drawn.
command_line "send zero one random.bin"
e2e_wait_for "Received 3 files, 1,048,577 bytes, into" 30
board_says "send ended 0"
same "$files/zero" "$downloads/zero"
same "$files/one" "$downloads/one"
same "$files/random.bin" "$downloads/random.bin"
back_to_call
e2e_wait_for "files> send zero one random.bin"
e2e_screen | grep -qF 'B00' && e2e_fail "the ZMODEM header was drawn"

# A name taken already gets a number; the old file stays as it was.
printf 'mine' >"$downloads/blocks.bin"
command_line "send one blocks.bin"
e2e_wait_for "Received 2 files, 4,097 bytes, into" 30
same "$files/one" "$downloads/one.1"
same "$files/blocks.bin" "$downloads/blocks.1.bin"
[ "$(cat "$downloads/blocks.bin")" = mine ] || e2e_fail "a file of the user's was replaced"
back_to_call

# Names: blanks and CP437 bytes are kept as they are; a path out of the folder is refused by
# the receiver, control characters by quelt.
command_line "send two%20words.txt caf%82.txt"
e2e_wait_for "Received 2 files, 12 bytes" 30
same "$files/two words.txt" "$downloads/two words.txt"
same "$files/$(printf 'caf\202.txt')" "$downloads/$(printf 'caf\202.txt')"
back_to_call
# A name with a folder part is received under its last part.
mkdir -p "$files/area"
printf 'in an area\n' >"$files/area/FOO.ZIP"
command_line "send area/FOO.ZIP"
e2e_wait_for "Received FOO.ZIP, 11 bytes" 30
same "$files/area/FOO.ZIP" "$downloads/FOO.ZIP"
back_to_call
command_line "send bad%01name"
e2e_wait_for "has control characters" 30
back_to_call
leftover=$(cd "$downloads" && ls -A | grep -v -e '^one' -e '^zero$' -e '^random.bin$' \
  -e '^blocks' -e '^two words.txt$' -e '^caf' -e '^FOO.ZIP$')
[ -z "$leftover" ] || e2e_fail "unexpected files in the downloads folder: $leftover"

# The board's prompt in the very write that ends a ZMODEM session, past its sz's "OO" or its
# rz's ZFIN, is the call's: lrzsz here does not swallow it, and it shows once the box is gone.
command_line "sendp tail.txt"
e2e_wait_for "Received tail.txt, 5 bytes, into" 30
board_says "sendp ended 0"
same "$files/tail.txt" "$downloads/tail.txt"
back_to_call
_e2e_poll _prompt_last 30 || e2e_fail "the prompt that came with the download's end was lost"
upload recvp z upload.bin
_e2e_poll _prompt_last 30 || e2e_fail "the prompt that came with the upload's end was lost"

# ALT-D: YMODEM and XMODEM, which the board cannot start by itself.
command_line "sendy random.bin"
e2e_keys M-d
e2e_wait_for "YMODEM"
e2e_keys y
e2e_wait_for "Received random.1.bin, 1,048,576 bytes, into" 30
same "$files/random.bin" "$downloads/random.1.bin"
back_to_call
prompt_back
command_line "sendx blocks.bin"
e2e_keys M-d
e2e_wait_for "XMODEM"
e2e_keys x
e2e_wait_for "Save as:"
e2e_type "x-blocks"
e2e_keys Enter
e2e_wait_for "Received x-blocks, 4,096 bytes, into" 30
same "$files/blocks.bin" "$downloads/x-blocks"
back_to_call
# A sender that waits for a NAK gets one once a "C" goes unanswered; the box counts the bytes,
# and every received file has the mode the umask gives (rx makes its own 0600).
command_line "sendxn random.bin"
e2e_keys M-d
e2e_wait_for "XMODEM"
e2e_keys x
e2e_wait_for "Save as:"
e2e_type "x-random"
e2e_keys Enter
e2e_wait_for "File:      x-random" 30
_bytes_counted() { e2e_screen | grep -qE "Bytes: +[1-9]"; }
_e2e_poll _bytes_counted 30 || e2e_fail "the box counted no bytes"
e2e_wait_for "Received x-random, 1,048,576 bytes, into" 60
board_says "sendxn ended 0"
same "$files/random.bin" "$downloads/x-random"
back_to_call
modes=$(cd "$downloads" && stat -c '%a %n' * | grep -v '^644 ')
[ -z "$modes" ] || e2e_fail "files without the umask's mode: $modes"
# Escape at the question goes back to the call as it was.
prompt_back
before=$(e2e_screen)
e2e_keys M-d
e2e_wait_for "Escape goes back to the call."
e2e_keys Escape
e2e_wait_gone "Escape goes back to the call."
[ "$(e2e_screen)" = "$before" ] || e2e_fail "the call screen did not come back as it was: $(diff <(echo "$before") <(e2e_screen))"

# ALT-U with each protocol.
upload recv z upload.bin
upload recvy y upload.bin
prompt_back
command_line "recvx xup.bin"
e2e_keys M-u
e2e_wait_for "Escape goes back to the call."
e2e_keys x
e2e_wait_for "File to send:"
e2e_type "$files/blocks.bin"
e2e_keys Enter
e2e_wait_for "Sent blocks.bin, 4,096 bytes" 30
same "$files/blocks.bin" "$uploads/xup.bin"
back_to_call
prompt_back

# Escape in the middle: the board's sender is cancelled, the part kept under a name of its own.
# rz writes out what it holds before it ends: the part holds at least what the box counted,
# and the box says what it holds.
grouped() { echo "$1" | rev | sed 's/[0-9]\{3\}/&,/g' | rev | sed 's/^,//'; }
command_line "slow big.bin"
e2e_wait_for "of 20,971,520" 30
counted=$(e2e_screen | grep -oE 'Bytes: +[0-9,]+' | grep -oE '[0-9,]+$' | tr -d ,)
e2e_keys Escape
e2e_wait_for "Cancelled" 30
e2e_wait_for "big.bin.part"
board_says "slow ended 128"
part=$downloads/big.bin.part
[ -e "$downloads/big.bin" ] && e2e_fail "a cancelled file has its finished name"
held=$(stat -c %s "$part")
cmp -s -n "$held" "$part" "$files/big.bin" || e2e_fail "the part is not the file's start"
[ "$held" -ge "$counted" ] || e2e_fail "the part holds $held bytes, the box counted $counted"
e2e_wait_for "$(grouped "$held") bytes, in"
back_to_call

# A path out of the folder is refused by the receiver; the board's sender does not take the
# cancel then and goes on trying, so the call is hung up and made again.
call_again() {
  e2e_hang_up
  e2e_dial_again
  e2e_wait_for "THE FILE BOARD"
}
# An absolute name that is there on this side is skipped as taken, one that is not is refused.
refused() {  # NAME OUTCOME
  call_again
  command_line "send $1"
  e2e_wait_for "$2" 30
  back_to_call
}
refused ../escape.txt "Failed: Security Violation"
refused "$E2E_ROOT/etc/passwd" "Received no file: file exists, skipped:"
[ -e "$E2E_ROOT/escape.txt" ] && e2e_fail "a file landed outside the downloads folder"
[ "$(cat "$E2E_ROOT/etc/passwd")" = abs ] || e2e_fail "an absolute name was written"

# A board that hangs up right after a session that went well: the file is whole.
call_again
command_line "sendbye tail.txt"
e2e_wait_for "Received tail.1.txt, 5 bytes, into" 30
same "$files/tail.txt" "$downloads/tail.1.txt"
back_to_call

# A raw TCP board: 20 MB whole, then a board that hangs up in the middle of a file.
e2e_map_board "127.0.0.1:$raw_port raw"
call_again
command_line "send big.bin"
e2e_wait_for "Received big.bin, 20,971,520 bytes, into" 60
same "$files/big.bin" "$downloads/big.bin"
back_to_call
command_line "hangup 300000 random.bin"
e2e_wait_for "Failed: the board hung up" 30
e2e_wait_for "The part received is random.bin.part,"
part=$downloads/random.bin.part
cmp -s -n "$(stat -c %s "$part")" "$part" "$files/random.bin" || e2e_fail "the part is not the file's start"
back_to_call
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x

# A full disk: rz says nothing of it, removes its file and breaks down ("free(): double free
# detected"); the box says what happened.
small=$E2E_ROOT/small
if [ -n "${QUELT_E2E_OWN_MOUNTS:-}" ] && mkdir -p "$small" &&
  mount -t tmpfs -o size=256k tmpfs "$small"; then
  call_file_board_with QUELT_DOWNLOADS="$small/Downloads"
  command_line "send random.bin"
  e2e_wait_for "Failed: the disk is full" 30
  back_to_call
  e2e_keys M-x
  e2e_wait_board "   1 2400 Club"
  e2e_keys Escape
  e2e_leave_through_credits x
else
  echo "NOTE: no full disk tried (it needs root and a mount namespace)"
fi

# Without lrzsz on PATH the box says what is needed, and the call goes on.
nolrzsz=$E2E_ROOT/bin
mkdir -p "$nolrzsz"
call_file_board_with PATH="$nolrzsz"
e2e_keys M-d
e2e_wait_for "Escape goes back to the call."
e2e_keys z
e2e_wait_for "File transfers need lrzsz (apt-get install lrzsz)"
back_to_call
command_line "send one"
e2e_wait_for "File transfers need lrzsz (apt-get install lrzsz)" 30
back_to_call
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x

e2e_pass

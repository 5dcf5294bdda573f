# The dialer in a real terminal: "/" on the first board, the first-use questions, a call to a
# Hayes modem on a pseudo-terminal that plays a board, ALT-X back to the entry; then a second
# call that a SIGHUP ends, which must hang up, unlock and restore the terminal.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer hayes_modem.py device 120 "the modem"
device=$(cat "$E2E_PEER_DIR/device")
mkdir "$E2E_PEER_DIR/locks"
lock=$E2E_PEER_DIR/locks/LCK..$(basename "$device")
export QUELT_COM1=$device QUELT_LOCK_DIR=$E2E_PEER_DIR/locks

# The bytes the modem received, in Python's notation.
sent() { python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read()))' "$E2E_PEER_DIR/log"; }

e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_type "*6 7,"
e2e_keys Enter
e2e_wait_for "The Test Board ╔═╗"
e2e_wait_for "CONNECT 2400"
e2e_expect_row 8 "Hayes modem is required.  Press ALT-X to quit."
[ "$(cat "$lock")" = "$(printf '%10d' "$(cat "$E2E_META/pid")")" ] ||
  e2e_fail "no lock of quelt's during the call: $(cat "$lock" 2>&1)"
e2e_type "hi"
e2e_keys BSpace
e2e_wait_for "Name? h"
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
[ -e "$lock" ] && e2e_fail "the lock outlived the call"
[[ "$(sent)" =~ ^b\'ATZ\\rATDT\*67,[-0-9]+\\rhi\\x08\ \\x08\\x00-\'$ ]] ||
  e2e_fail "the modem received $(sent)"

# The next call knows the port and the prefix; a hang-up signal ends the program mid-call.
: >"$E2E_PEER_DIR/log"
e2e_type "/"
e2e_wait_for "Dialer is set for COM1"
e2e_expect_row 3 "Dialing prefix is *67,"
e2e_type "1200"
e2e_keys Enter
e2e_wait_for "Dialing Prefix"
e2e_keys Enter
e2e_wait_for "The Test Board"
[ -e "$lock" ] || e2e_fail "no lock during the second call"
e2e_signal HUP
e2e_wait_exit
e2e_expect_status 129
[ -e "$lock" ] && e2e_fail "the lock outlived a hang-up signal"
e2e_expect_terminal_restored
e2e_pass

# From a downloaded directory to a call: --map writes quelt.tel, --probe on its screen and
# without a terminal, the results in quelt.log, the TODAY row on the detail screen, and "/"
# straight into the call over the network.
# The boards and the name server are the loopback ones of probe_boards.py: nothing else is asked.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer probe_boards.py ports 120 "the boards"
source "$E2E_PEER_DIR/ports"
export QUELT_NAME_SERVERS=127.0.0.1:$dns_port
unset QUELT_COM1 QUELT_COM2
# The map from a downloaded directory: --map, the review, quelt.tel written.
printf 'BBS Name,Address,Port,Protocol,Location\n2400 Club,127.0.0.1,%s,telnet,"Denver, CO"\nAardvark Alley,gone.test,23,telnet,\nAbacus Exchange,board.test,%s,raw,\n' \
  "$telnet_port" "$refused_port" >"$E2E_DIR/today.csv"
e2e_start --map today.csv
e2e_wait_for "[x] 303-555-0101 2400 Club"
e2e_keys Escape
e2e_wait_for "Write 3 lines to quelt.tel (Y/N)?"
e2e_type y
e2e_wait_for "3 lines added to quelt.tel."
e2e_keys x
e2e_leave_through_credits x
grep -q "^303-555-0101 127.0.0.1:$telnet_port ; 2400 Club, today.csv of " "$E2E_DIR/quelt.tel" ||
  e2e_fail "no map line for the 2400 Club: $(cat "$E2E_DIR/quelt.tel")"

# The probe's screen: the bar, the counts, the end.
e2e_start --probe --timeout 2
e2e_wait_for "Which boards of quelt.tel still answer"
e2e_wait_for "Every board was checked."
e2e_expect_row 8 "3 of 3 boards checked"
e2e_expect_row 10 "answered             1"
e2e_expect_row 11 "refused              1"
e2e_expect_row 13 "unknown host         1"
e2e_expect_row 23 "3 results added to quelt.log."
e2e_screen | grep -qE "^  answered     3035550101 +127\.0\.0\.1:$telnet_port  Welcome to the Loopback Board" ||
  e2e_fail "the latest results do not name the answered board"
e2e_screen | grep -qE "^  unknown host 3035550102 +gone\.test:23 *$" || e2e_fail "the latest results lack the unknown host"
e2e_keys x
e2e_leave_through_credits x
[ "$(wc -l <"$E2E_DIR/quelt.log")" = 3 ] || e2e_fail "quelt.log: $(cat "$E2E_DIR/quelt.log")"
grep -qP '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\t3035550101\t127\.0\.0\.1:'"$telnet_port"'\ttelnet\tanswered\t\d+\tWelcome to the Loopback Board$' \
  "$E2E_DIR/quelt.log" || e2e_fail "no answered line: $(cat -A "$E2E_DIR/quelt.log")"

# Without a terminal: a line per board, status 0; the log grows by as many.
out=$("$E2E_QUELT" --probe --timeout 2 </dev/null) || e2e_fail "the probe without a terminal failed"
[ "$(printf '%s\n' "$out" | cut -f2,4,5)" = $'3035550101\ttelnet\tanswered\n3035550102\ttelnet\tunknown host\n5550103\traw\trefused' ] ||
  e2e_fail "the probe printed: $out"
[ "$(wc -l <"$E2E_DIR/quelt.log")" = 6 ] || e2e_fail "quelt.log after two runs: $(cat "$E2E_DIR/quelt.log")"
(cd "$E2E_PEER_DIR" && "$E2E_QUELT" --probe </dev/null >/dev/null 2>err) && e2e_fail "a probe without quelt.tel ended with 0"
grep -q "quelt.tel" "$E2E_PEER_DIR/err" || e2e_fail "the missing map was not named: $(cat "$E2E_PEER_DIR/err")"

# The browser: the TODAY row, then "/" calls the board at once.
e2e_start
e2e_first_board
e2e_expect_row 9 "TODAY:              telnet 127.0.0.1:$telnet_port, answered $(date -u +%Y-%m-%d)"
e2e_expect_row 9 " UTC"
e2e_type "/"  # no modem questions: the board answers next
e2e_wait_for "Welcome to the Loopback Board"
e2e_hang_up
e2e_keys Enter
e2e_wait_board "   2 Aardvark Alley"
e2e_expect_row 9 "TODAY:              telnet gone.test:23, unknown host $(date -u +%Y-%m-%d)"
e2e_keys Enter
e2e_wait_board "   3 Abacus Exchange"
e2e_expect_row 9 "TODAY:              raw board.test:$refused_port, refused"
e2e_keys Enter
e2e_wait_board "   4 Acme Anvil"
[ -z "$(e2e_row 9 | tr -d ' ')" ] || e2e_fail "row 9 of a board without a map line: $(e2e_row 9)"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

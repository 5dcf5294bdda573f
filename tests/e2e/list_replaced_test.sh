# The list replaced under the run: tag 2400 Club, rename over plimsol.lst a copy with one board
# more before it, "0". The screen says so, the new board at 2400 Club's place is not tagged, a
# "." on it keeps 2400 Club's line in quelt.fon, and SyncTERM refuses with the reason.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/

e2e_start
e2e_first_board
e2e_type "."
e2e_wait_file "$E2E_DIR/quelt.fon"
awk '/^2400 Club/ { new = $0; sub(/-0101/, "-0100", new); printf "%-28s%s\n\r\n", "1200 Den", substr(new, 29) }
  { print }' "$E2E_DIR/plimsol.lst" >"$E2E_DIR/plimsol.new"
mv "$E2E_DIR/plimsol.new" "$E2E_DIR/plimsol.lst"
e2e_type "0"
e2e_wait_for "plimsol.lst has changed since 1 board was tagged: the list shows no tags now, an"
e2e_expect_row 25 "d quelt.fon keeps the board as tagged -- press a key"
e2e_keys Space
e2e_wait_board "   1 1200 Den"
e2e_type "."
e2e_wait_for "1200 Den"
_lines() { grep -c '^"' "$E2E_DIR/quelt.fon"; }
_two_lines() { [ "$(_lines)" = 2 ]; }
_e2e_poll _two_lines "$E2E_TIMEOUT" || e2e_fail "quelt.fon holds: $(cat -A "$E2E_DIR/quelt.fon")"
head -n 1 "$E2E_DIR/quelt.fon" | grep -qF '"2400 Club","555-0101"' ||
  e2e_fail "2400 Club's line is gone: $(cat -A "$E2E_DIR/quelt.fon")"
e2e_type "#"
e2e_wait_for "Preparing to run cvtfon.exe !"
e2e_keys Up Down Enter
e2e_wait_for "quelt.fon holds 1 board tagged before plimsol.lst changed: SyncTERM, Qodem and C"
[ ! -e "$E2E_DIR/syncterm.lst" ] || e2e_fail "syncterm.lst was written"
e2e_keys Space
e2e_wait_board "   1 1200 Den"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

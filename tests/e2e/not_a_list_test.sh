# Files that are no list and lists cut short, in a real terminal. An empty file: the bottom
# rows say it has no "(Leading" line, then the credits, status 1. The sample list cut after a
# board's entry line, with no line end: a tag-all pass reads to that board and reaches the end
# screen, which says the marker is missing; a restart and a CSV export then write every board.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

: >"$E2E_DIR/empty.lst"
e2e_start empty
e2e_wait_row 24 'empty.lst has no line beginning "(Leading": it is not a list quelt can read'
e2e_expect_row 25 "the README -- press a key"
e2e_keys x
e2e_wait_for "Reader version 7.7"
e2e_keys_until_gone "Reader version 7.7" x
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
line=$(grep -n "^Yodel Hut " "$E2E_SRC/examples/plimsol.lst" | cut -d: -f1)
head -n "$line" "$E2E_SRC/examples/plimsol.lst" | head -c -2 >"$E2E_DIR/plimsol.lst"
e2e_start
e2e_first_board
e2e_type "*"
e2e_wait_for "End of List reached"
e2e_expect_row 3 "modem numbers read, of which"
e2e_expect_row 5 'The list ends without its "  BBS TYPE" line: it may have been cut short.'
e2e_expect_row 7 "Press ! to change filter, Spacebar to restart, ESC to quit"
grep -qF '"Yodel Hut",' "$E2E_DIR/quelt.fon" || e2e_fail "the last board is not tagged: $(cat "$E2E_DIR/quelt.fon")"
e2e_keys Space
e2e_wait_board "   1 2400 Club"
e2e_type "#"
e2e_wait_for "Preparing to run cvtfon.exe !"
e2e_keys Up Down Down Down Enter
e2e_wait_for "boards written to quelt.csv"
grep -qF "Yodel Hut" "$E2E_DIR/quelt.csv" || e2e_fail "the last board is not in quelt.csv"
[ "$(grep -c . "$E2E_DIR/quelt.csv")" = "$(($(grep -c . "$E2E_DIR/quelt.fon") + 1))" ] ||
  e2e_fail "quelt.csv does not hold every tagged board and its header"
e2e_keys Enter
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

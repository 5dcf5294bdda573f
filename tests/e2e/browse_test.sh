# The sample list in a real terminal: both preamble pages, the first and second board, a tag
# into quelt.fon, Escape, the credits, a key, and the terminal as it was.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/

e2e_start
e2e_wait_for "THE FRONT RANGE MODEM LIST"
e2e_expect_row 25 "Reader version: 7.7"
e2e_keys Space
e2e_wait_for "NEW THIS ISSUE"
e2e_keys Space
e2e_wait_board "   1 2400 Club"
e2e_expect_row 2 "BBS NAME:           2400 Club"
e2e_expect_row 23 ".=tag !=filter Esc=quit */&=tag/untag all #=cvtfon /=dial ,=find text %=fondir"
e2e_keys Enter
e2e_wait_board "   2 Aardvark Alley"
e2e_expect_row 3 "SYSOP:              Ann Teal"
e2e_type "."
e2e_wait_file "$E2E_DIR/quelt.fon"
[ "$(cat "$E2E_DIR/quelt.fon")" = $'"Aardvark Alley","555-0102","9600","N81",\r' ] ||
  e2e_fail "quelt.fon holds: $(cat -A "$E2E_DIR/quelt.fon")"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

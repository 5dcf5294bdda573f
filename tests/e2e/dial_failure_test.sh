# A dial that cannot start: COM1 names a device that does not exist. The reason stays on the
# bottom rows until a key, then the board is drawn again.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
export QUELT_COM1=$E2E_DIR/ttyNone QUELT_LOCK_DIR=$E2E_DIR

e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
said="COM1 ($E2E_DIR/ttyNone): no such device -- press a key"
e2e_wait_for "${said:0:60}"
[ "$(e2e_row 24)$(e2e_row 25)" = "$said" ] ||
  e2e_fail "the bottom rows hold: $(e2e_row 24)$(e2e_row 25)"
sleep 0.5
e2e_expect_row 24 "${said:0:60}"  # still there: it waits for the key
e2e_keys x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

# A board's art made of the control range's glyphs: each byte but BEL, BS, TAB, LF, CR and ESC
# is a CP437 glyph (NUL a blank), so a row of them fills column 80 and the next one wraps.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer hostile_boards.py ports 170 "the boards"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet
e2e_map_board "127.0.0.1:$glyphs_port"

e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "END"
hearts=$(printf '♥%.0s' $(seq 52))
e2e_expect_row 1 "☺☻♥♦♣♠♂♀♫☼►◄↕‼¶§▬↨↑↓→∟↔▲▼⌂ ${hearts}→"
[ "$(e2e_row 1)" = "☺☻♥♦♣♠♂♀♫☼►◄↕‼¶§▬↨↑↓→∟↔▲▼⌂ ${hearts}→" ] ||
  e2e_fail "row 1 is not the 80 glyphs: $(e2e_row 1)"
e2e_expect_row 2 "↑↓ END"
e2e_screen_colours | sed -n 1p | grep -qF $'\e[91m\e[40m'"☺☻♥" ||
  e2e_fail "row 1 is not bright red from its first glyph: $(e2e_screen_colours | sed -n 1p | cat -v)"
e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

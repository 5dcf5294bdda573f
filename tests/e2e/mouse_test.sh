# The mouse in a real terminal: quick clicks of either button in the entry area go to the next
# board, a click on "Esc=quit" leaves, and a click ends the credits. Both report formats:
# SGR (xterm-256color) and X10 (tmux-256color). A terminal without a mouse (vt220) works by keys.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
cp "$E2E_SRC"/examples/* "$E2E_DIR"/

x10_click() {  # ROW COL BUTTON(0 left, 2 right): press, then release (button code 3)
  local press release
  press=$(printf "\\e[M\\x$(printf %x $((32 + $3)))\\x$(printf %x $((32 + $2)))\\x$(printf %x $((32 + $1)))")
  release=$(printf "\\e[M\\x23\\x$(printf %x $((32 + $2)))\\x$(printf %x $((32 + $1)))")
  e2e_type "$press"
  sleep 0.05
  e2e_type "$release"
}

for term in xterm-256color tmux-256color; do
  if [ "$term" = xterm-256color ]; then click=e2e_click; else click=x10_click; fi
  E2E_TERM=$term e2e_start
  e2e_first_board
  $click 10 40 0
  e2e_wait_board "   2 Aardvark Alley"
  $click 5 10 2
  e2e_wait_row 1 "   3 "
  e2e_wait_row 23 "/=dial"
  $click 23 17 0
  e2e_wait_for "Reader version 7.7"
  # The credits take clicks after their half-second pause: a click until the program ends.
  deadline=$((SECONDS + E2E_TIMEOUT))
  until [ -s "$E2E_META/status" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "a click did not end the credits"
    $click 12 40 0
    sleep 0.7
  done
  e2e_wait_exit
  e2e_expect_status 0
  e2e_expect_terminal_restored
done

E2E_TERM=vt220 e2e_start
e2e_first_board
e2e_keys Enter
e2e_wait_board "   2 Aardvark Alley"
e2e_keys Escape
e2e_leave_through_credits Space
e2e_pass

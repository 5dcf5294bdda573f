# Boards that try to take over the call: a compression start never granted with a deflate bomb
# behind it (hung up with the reason, nothing inflated, ALT-X answered at once), boards that
# hang up inside a control sequence, a string and a tune (the modem's NO CARRIER is still
# drawn, and what is typed after it), and a flood of bells (at most one a quarter second
# reaches the terminal).
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer hostile_boards.py ports 170 "the hostile boards"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet

e2e_map_board "127.0.0.1:$bomb_port"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "NO CARRIER"
e2e_wait_for "The board started compression, which was never agreed. -- press a key"
e2e_wait_for "Compressing"
e2e_wait_peer_log "bomb_board hung up"
e2e_keys Enter  # the reason stays on the bottom rows until a key
e2e_wait_gone "press a key"
e2e_hang_up

for board in csi osc music; do
  port_name=${board}_port
  e2e_map_board "127.0.0.1:${!port_name}"
  e2e_dial_again
  e2e_wait_for "NO CARRIER"
  e2e_expect_row 1 "Last words"
  e2e_type "AT"
  e2e_keys Enter
  e2e_wait_for "OK"
  e2e_hang_up
done

# What quelt writes to its terminal is kept, to count the bells in it.
output=$E2E_META/output
_e2e_tmux pipe-pane -t app -o "cat >$(printf '%q' "$output")"
e2e_map_board "127.0.0.1:$bells_port"
e2e_dial_again
e2e_wait_for "BELLS DONE" 30
e2e_hang_up
_e2e_tmux pipe-pane -t app
from=$(sed -n 's/^bells from //p' "$E2E_PEER_DIR/log")
to=$(sed -n 's/^bells to //p' "$E2E_PEER_DIR/log")
rung=$(tr -cd '\a' <"$output" | wc -c)
# One at the first bell, then at most one each quarter second, and a second's slack for the
# last bytes to arrive.
most=$(python3 -c "import math; print(2 + math.ceil(($to - $from + 1) / 0.25))")
[ "$rung" -ge 1 ] || e2e_fail "no bell reached the terminal"
[ "$rung" -le "$most" ] || e2e_fail "$rung bells reached the terminal in $(python3 -c "print(round($to - $from, 2))") s"
echo "bells: $rung of 3000 in $(python3 -c "print(round($to - $from, 2))") s"

e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

# The call's own keys over loopback telnet: ALT-B shows the lines that scrolled off a board that
# sent 30,000 (the top, the middle and the bottom of what is kept), keys in it never reach the
# board, what the board sends meanwhile shows on Escape; ALT-L captures the board's bytes into
# quelt-<date>-<time>.ans byte for byte, and starting twice in one second makes two files.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer history_board.py ports 170 "the board"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet
e2e_map_board "127.0.0.1:$history_port"

# Rows FIRST to FIRST+COUNT-1 of the screen hold consecutive lines from line number N on.
expect_lines() {  # FIRST_ROW N COUNT
  local row
  for ((row = $1; row < $1 + $3; row++)); do
    e2e_wait_row "$row" "$(printf 'line %05d' $(($2 + row - $1)))"
  done
}
captures() { find "$E2E_DIR" -maxdepth 1 -name 'quelt-*.ans' -printf '%f\n' | sort; }

e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_peer_log "lines sent"
e2e_wait_row 25 "ready>"
expect_lines 1 29977 24

# The last page of what scrolled off; then the oldest line kept, the middle and the call screen.
e2e_keys M-b
expect_lines 1 29952 25
e2e_keys Home
expect_lines 1 19977 25
e2e_keys PageDown PageDown PageDown PageDown Down Down
expect_lines 1 20079 25
e2e_keys Up
expect_lines 1 20078 1
e2e_keys End
expect_lines 1 29977 24
e2e_wait_row 25 "ready>"
e2e_keys Up
expect_lines 1 29976 25
e2e_keys PageUp
expect_lines 1 29951 25
e2e_type "nx"  # the board never sees them
e2e_keys M-x
e2e_keys Escape
expect_lines 1 29977 24

# The board writes a second after "t"; by then the history is open again.
e2e_type "t"
e2e_wait_peer_log "got t"
e2e_keys M-b
expect_lines 1 29952 25
e2e_wait_peer_log "late sent"
sleep 0.5
expect_lines 1 29952 25
e2e_screen | grep -qF "late" && e2e_fail "the board drew over the history"
e2e_keys Escape
e2e_wait_row 22 "late 1"
e2e_wait_row 24 "late 3"
e2e_wait_row 25 "ready>"
expect_lines 1 29980 21
e2e_type "z"
e2e_wait_peer_log "got z"
grep -qE '^got [nx]$' "$E2E_PEER_DIR/log" && e2e_fail "a key typed in the history reached the board"

# A capture, said in a box that goes by itself, holds exactly what the board sent.
e2e_keys M-l
e2e_wait_for "Capturing to quelt-"
e2e_wait_gone "Capturing to quelt-"
e2e_wait_row 12 "line 29991"
e2e_type "c"
e2e_wait_peer_log "payload sent"
e2e_wait_for "captured"
e2e_keys M-l
e2e_wait_for "Capture saved: quelt-"
first=$(captures)
[ "$(printf '%s\n' "$first" | wc -l)" = 1 ] || e2e_fail "not one capture: $first"
[[ $first =~ ^quelt-[0-9]{8}-[0-9]{6}\.ans$ ]] || e2e_fail "capture named $first"
cmp "$E2E_PEER_DIR/payload.ans" "$E2E_DIR/$first" || e2e_fail "the capture differs from what the board sent"
e2e_wait_gone "Capture saved"

# Two more at once: the second of the same second gets its own name; none is replaced.
e2e_keys M-l M-l M-l M-l
e2e_wait_for "Capture saved: quelt-"
e2e_wait_gone "Capture saved"
mapfile -t all < <(captures)
[ "${#all[@]}" = 3 ] || e2e_fail "not three captures: ${all[*]}"
cmp "$E2E_PEER_DIR/payload.ans" "$E2E_DIR/$first" || e2e_fail "the first capture changed"
newer=()
for name in "${all[@]}"; do [ "$name" != "$first" ] && newer+=("$name"); done
stamp() { sed -E 's/^quelt-([0-9]{8}-[0-9]{6}).*/\1/' <<<"$1"; }
if [ "$(stamp "${newer[0]}")" = "$(stamp "${newer[1]}")" ]; then
  printf '%s\n' "${all[@]}" | grep -qE -- '-2\.ans$' || e2e_fail "two in one second without a -2: ${all[*]}"
fi

e2e_keys M-x
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

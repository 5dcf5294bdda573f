# Two runs of quelt in one directory, as two users of one list would: A tags three boards, B
# tries to tag one and is told the tag file is in use, A tags a fourth. quelt.fon then holds
# A's four lines and nothing else (no NUL bytes, nothing of B's).
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/

# The second run, in a session of its own beside the harness's.
b_screen() { _e2e_tmux capture-pane -p -t b; }
b_keys() { _e2e_tmux send-keys -t b "$@"; }
b_wait_for() {
  for ((i = 0; i < 100; i++)); do
    b_screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "second run:"
  b_screen
  e2e_fail "the second run never showed: $1"
}

read_to_first_board() {  # KEYS-FUNCTION WAIT-FUNCTION
  "$2" "THE FRONT RANGE MODEM LIST"
  "$1" Space
  "$2" "NEW THIS ISSUE"
  "$1" Space
  "$2" "/=dial"
}

e2e_start
read_to_first_board e2e_keys e2e_wait_for
for board in 1 2 3; do
  e2e_type "."
  e2e_wait_tag_lines "$board"
  e2e_keys Enter
  e2e_wait_board "   $((board + 1)) "
done

_e2e_tmux new-session -d -s b -x 80 -y 25 \
  "cd $(printf '%q' "$E2E_DIR") && exec env TERM=xterm-256color LANG=C.UTF-8 $(printf '%q' "$E2E_QUELT")"
read_to_first_board b_keys b_wait_for
b_keys -l "."
b_wait_for "quelt.fon is in use by another quelt in this directory"
b_keys Space
b_wait_for "/=dial"
e2e_wait_tag_lines 3

e2e_type "."
e2e_wait_tag_lines 4
[ "$(tr -d '\000' <"$E2E_DIR/quelt.fon" | wc -c)" = "$(wc -c <"$E2E_DIR/quelt.fon")" ] ||
  e2e_fail "quelt.fon holds NUL bytes"
[ "$(cut -d, -f1 "$E2E_DIR/quelt.fon" | tr -d '"' | tr '\n' '|')" = \
  "2400 Club|Aardvark Alley|Abacus Exchange|Acme Anvil Works|" ] ||
  e2e_fail "quelt.fon holds: $(cat -A "$E2E_DIR/quelt.fon")"

b_keys Escape
e2e_keys Escape
e2e_leave_through_credits Space
e2e_pass

# The dialer with COM1 set to "telnet": boards on 127.0.0.1 found through quelt.tel. A board
# that negotiates and draws ANSI art (rows and colours compared, the cursor report and
# IAC IAC checked), a hostile board whose title, clipboard and mode changes must not reach
# the terminal, a board that hangs up mid-screen, and refused, unmapped and unanswered
# numbers; each call ends with ALT-X back at the entry.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
e2e_start_peer telnet_board.py ports 170 "the boards"
source "$E2E_PEER_DIR/ports"
export QUELT_COM1=telnet

# The first board of the list is 303-555-0101, dialed as 555-0101; each call maps it anew.
# Bad lines are skipped.
map_board() {
  printf '; boards on the loopback\r\nnot a line\r\n303-555-0101\r\n555-0101 [::1 raw\r\n%s\r\n' \
    "$1" >"$E2E_DIR/quelt.tel"
}
# Row N of the screen with its colours as tmux keeps them.
colour_row() { e2e_screen_colours | sed -n "${1}p"; }
expect_colour() {  # ROW SGR TEXT: TEXT is drawn right after the SGR sequence
  colour_row "$1" | grep -qF -- "$2$3" || e2e_fail "row $1 lacks $(printf %q "$2$3"): $(colour_row "$1" | cat -v)"
}

map_board "303-555-0101 127.0.0.1:$art_port ; the art board"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
e2e_wait_for "type here>"
e2e_expect_row 1 "╔══ THE LOOPBACK BOARD ══╗"
e2e_expect_row 3 "         redgreenbright blue"
e2e_expect_row 5 "blinking ░▒▓█"
e2e_expect_row 10 "                   X"
expect_colour 1 $'\e[93m\e[44m' "╔══"
expect_colour 3 $'\e[31m' "red"
expect_colour 3 $'\e[32m' "green"
expect_colour 3 $'\e[94m' "bright blue"
expect_colour 5 $'\e[5m\e[35m' "blinking"
expect_colour 10 $'\e[30m\e[47m' "X"
e2e_wait_peer_log "ttype ANSI"
e2e_wait_peer_log "naws (80, 25)"
e2e_wait_peer_log "cursor answer right"
e2e_wait_peer_log "binary in"
e2e_wait_peer_log "binary out"
e2e_wait_peer_log "echo"
e2e_type "hi "
e2e_type $'\u00a0'  # CP437 255: sent as IAC IAC
e2e_wait_for "type here> hi"
e2e_wait_peer_log "iac iac received"
e2e_hang_up
e2e_wait_peer_log "art_board hung up"

# The hostile board: the pane keeps its title and modes, no paste buffer appears.
_e2e_tmux set -g set-clipboard on
_e2e_tmux set -g allow-rename on
state() { _e2e_tmux display -p -t app '#{pane_title}|#{alternate_on}|#{cursor_flag}|#{insert_flag}|#{keypad_cursor_flag}|#{keypad_flag}|#{wrap_flag}|#{mouse_standard_flag}|#{window_name}'; }
map_board "3035550101 127.0.0.1:$hostile_port"
e2e_type "/"
e2e_wait_for "Dialer is set for COM1"
before=$(state)
e2e_type "2400"
e2e_keys Enter
e2e_wait_for "Dialing Prefix"
e2e_keys Enter
e2e_wait_for "beforeafter"
[ "$(state)" = "$before" ] || e2e_fail "the board changed the pane: $before became $(state)"
[ -z "$(_e2e_tmux list-buffers)" ] || e2e_fail "the board wrote the clipboard: $(_e2e_tmux list-buffers)"
e2e_screen | grep -qE 'PWNED|cHduZWQ|apc|544e' && e2e_fail "the board's strings show"
e2e_hang_up

# A board that hangs up mid-screen: what it drew stays, then NO CARRIER.
map_board "303-555-0101 localhost:$closing_port"
e2e_dial_again
e2e_wait_for "NO CARRIER"
e2e_expect_row 1 "Half a scr"
expect_colour 1 $'\e[91m\e[40m' "Half a scr"
e2e_hang_up

for target in "303-555-0101 127.0.0.1:$refused_port" "303-555-0199 127.0.0.1:$art_port"; do
  map_board "$target"
  e2e_dial_again
  e2e_wait_for "NO CARRIER"
  e2e_wait_row 13 "NO CARRIER"
  e2e_hang_up
done

map_board "303-555-0101 127.0.0.1:$silent_port raw"
e2e_dial_again
e2e_wait_for "Dialing 555-0101"
e2e_wait_for "NO ANSWER" 60
e2e_hang_up

e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

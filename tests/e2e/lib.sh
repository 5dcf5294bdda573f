# End-to-end harness: the real quelt binary in a private tmux server at 80 x 25.
#
# Source it from a test script that ctest calls as `bash script QUELT_BINARY SOURCE_DIR`:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup "$@"                 # scratch dir, private tmux socket, cleanup on exit
#   cp "$E2E_SRC/examples/plimsol.lst" "$E2E_DIR"/
#   e2e_start /q                   # quelt /q in the scratch dir
#   e2e_wait_for "Sysop name"      # polls the screen; fails with the screen shown on timeout
#   e2e_keys Escape                # tmux key names: Enter Escape F1 Up BSpace M-x C-c ...
#   e2e_wait_exit                  # waits for the program's end, sets E2E_STATUS
#   e2e_expect_status 0
#   e2e_expect_terminal_restored   # `stty -g` after the run equals the one before
#   e2e_pass
#
# Variables
#   E2E_DIR       the scratch directory quelt runs in (empty at the start; put fixtures here)
#   E2E_QUELT     the quelt binary;  E2E_SRC  the source tree
#   E2E_TERM      TERM inside the pane (default xterm-256color); set it before e2e_start
#   E2E_LANG      LANG inside the pane (default C.UTF-8; LC_ALL is cleared)
#   E2E_TIMEOUT   default seconds the waits allow (30: a wait ends as soon as what it waits for
#                 is there, and a loaded 2-core machine under ASan is slow to get there)
#   E2E_COLS, E2E_ROWS  the size of the pane at e2e_start (80 x 25)
#   E2E_STATUS    the exit status, after e2e_wait_exit
#   E2E_PEER_DIR  the peer's directory (DIR above), after e2e_start_peer
#   E2E_KEEP=1    keep the scratch directory after the test (its path is printed)
#
# Functions
#   e2e_setup QUELT SRC            prepare; must come first
#   e2e_start [ARG...]             run quelt with these arguments (each passed as one word);
#                                  a test may start several runs one after the other
#   e2e_start_shell                an interactive bash with job control in the pane instead, at
#                                  the prompt "QUELT-SHELL> "; the test types quelt's command
#   e2e_start_peer SCRIPT READY SECONDS WHAT
#                                  run tests/e2e/SCRIPT (python3; the test skips without it) as
#                                  `SCRIPT DIR/READY DIR/log SECONDS` in a directory of its own,
#                                  DIR, and wait until it has written READY, else fail saying
#                                  WHAT did not start; it is stopped when the test ends
#   e2e_wait_peer_log LINE [SECONDS]  wait until the peer's log holds LINE as a whole line,
#                                  else fail
#   e2e_keys KEY...                tmux send-keys with key names
#   e2e_type TEXT                  send TEXT literally (bytes unchanged)
#   e2e_click ROW COL [BUTTON]     a mouse press and release at a 1-based cell (0 left, 2 right)
#   e2e_mouse_down / e2e_mouse_up ROW COL [BUTTON]   the halves of a click
#   e2e_screen                     print the screen now, 25 lines of text
#   e2e_screen_colours             the same with SGR colour codes (capture-pane -e)
#   e2e_row N                      print screen row N (1-based)
#   e2e_output                     everything the pane showed, history included (after the
#                                  end of quelt its last screen and messages are only there)
#   e2e_wait_for TEXT [SECONDS]    wait until TEXT is on the screen, else fail
#   e2e_wait_gone TEXT [SECONDS]   wait until TEXT is no longer on the screen, else fail
#   e2e_keys_until_gone TEXT KEY...  send the keys every 0.7 s until TEXT leaves the screen
#                                  (for screens that pause, then flush keys, then wait)
#   e2e_wait_board TEXT            wait for a board's detail screen with TEXT and its command bar
#                                  (keys typed before the bar is drawn are flushed)
#   e2e_leave_through_credits KEY  the credits come, KEY ends them, the program ends with 0 and
#                                  the terminal restored
#   e2e_first_board                with the sample list: both preamble pages, then board 1
#   e2e_dial_first_use PORT BAUD   "/" on a board in a run that never dialled: the questions up
#                                  to the dialing prefix, which is left to the test
#   e2e_dial_again                 "/" on a board once the dialer knows its port: the rate 2400
#                                  and an empty prefix, and the call is on its way
#   e2e_hang_up                    ALT-X, then back at the sample list's first board
#   e2e_map_board TARGET           quelt.tel with one line: the sample list's first board,
#                                  303-555-0101 (dialled as 555-0101), at TARGET, a HOST:PORT
#                                  and what may follow it ("127.0.0.1:23 raw", "HOST:22 ssh USER")
#   e2e_wait_row N TEXT [SECONDS]  wait until row N contains TEXT, else fail
#   e2e_expect_row N TEXT          fail unless row N contains TEXT now (a screen may be shown
#                                  while it is being drawn: prefer the waits)
#   e2e_signal SIGNAL              send SIGNAL (TERM, HUP, INT...) to the quelt process
#   e2e_running                    succeeds while quelt still runs
#   e2e_wait_exit [SECONDS]        wait for the end of quelt; sets E2E_STATUS
#   e2e_expect_status N            fail unless the exit status was N
#   e2e_expect_terminal_restored   fail unless the tty settings are as before the run
#   e2e_stop_tmux [SOCKET]         end a tmux server (the test's own) and wait for the programs
#                                  of its panes to end (quelt saves its files on the hang-up)
#   e2e_wait_ended PID...          wait up to 60 s until none of these processes runs
#   e2e_fail MESSAGE               print MESSAGE and the screen, end the test as failed
#   e2e_skip REASON                end the test as skipped (77); with QUELT_SKIPPED_DIR set (as
#                                  ctest sets it), REASON is noted there for make check's end
#   e2e_pass                       end the test as passed

set -uo pipefail

E2E_TERM=${E2E_TERM:-xterm-256color}
E2E_LANG=${E2E_LANG:-C.UTF-8}
E2E_TIMEOUT=${E2E_TIMEOUT:-30}
E2E_STATUS=

e2e_setup() {
  E2E_QUELT=$(realpath "$1")
  E2E_SRC=$(realpath "$2")
  command -v tmux >/dev/null || e2e_skip "tmux is not installed"
  E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/quelt-e2e-XXXXXX")
  E2E_DIR=$E2E_ROOT/work
  E2E_META=$E2E_ROOT/meta
  mkdir -p "$E2E_DIR" "$E2E_META"
  E2E_SOCKET=quelt-e2e-$$-$RANDOM
  printf 'set -g remain-on-exit on\nset -g status off\nset -g exit-empty off\nset -g history-limit 2000\n' \
    >"$E2E_META/tmux.conf"
  trap e2e_cleanup EXIT
  cd "$E2E_DIR" || exit 1
}

# Waits until none of the processes PID... runs (a zombie has ended), up to 60 s; status 1 if
# one still does.
e2e_wait_ended() {
  local pid deadline=$((SECONDS + 60))
  for pid in "$@"; do
    while [ -e "/proc/$pid" ] && [ "$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)" != Z ]; do
      [ "$SECONDS" -lt "$deadline" ] || return 1
      sleep 0.05
    done
  done
}

# Ends the tmux server on SOCKET (the test's own by default) and waits for every process of its
# panes' sessions: quelt, ended by the hang-up, still saves its files then.
e2e_stop_tmux() {
  local socket=${1:-$E2E_SOCKET} pids
  pids=$(_e2e_pane_processes "$socket" -a)
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true  # a bench may run under set -e
  e2e_wait_ended $pids || echo "a program of the tmux panes did not end: $pids" >&2
}

# The processes of the sessions of the panes that tmux on SOCKET lists with these options.
_e2e_pane_processes() {
  local socket=$1 pane
  shift
  for pane in $(tmux -L "$socket" list-panes "$@" -F '#{pane_pid}' 2>/dev/null); do
    pgrep -s "$pane" || true
  done
}

e2e_cleanup() {
  e2e_stop_tmux
  if [ -n "${E2E_PEER_PID:-}" ]; then
    kill "$E2E_PEER_PID" 2>/dev/null
    e2e_wait_ended "$E2E_PEER_PID"
  fi
  if [ "${E2E_KEEP:-0}" = 1 ]; then
    echo "scratch directory kept: $E2E_ROOT"
  else
    rm -rf "$E2E_ROOT"
  fi
}

_e2e_tmux() { tmux -u -L "$E2E_SOCKET" -f "$E2E_META/tmux.conf" "$@"; }

e2e_start() {
  local runner=$E2E_META/run.sh args=""
  for arg in "$@"; do args+=" $(printf '%q' "$arg")"; done
  cat >"$runner" <<RUNNER
#!/bin/bash
cd $(printf '%q' "$E2E_DIR") || exit 99
stty -g >$(printf '%q' "$E2E_META/stty.before")
bash -c 'echo \$\$ >"\$0"; exec env TERM=$(printf '%q' "$E2E_TERM") LANG=$(printf '%q' "$E2E_LANG") LC_ALL= "\$@"' \\
  $(printf '%q' "$E2E_META/pid") $(printf '%q' "$E2E_QUELT")$args
status=\$?
stty -g >$(printf '%q' "$E2E_META/stty.after")
echo \$status >$(printf '%q' "$E2E_META/status")
exit \$status
RUNNER
  chmod +x "$runner"
  rm -f "$E2E_META/pid" "$E2E_META/status" "$E2E_META/stty.before" "$E2E_META/stty.after"
  local old_run
  old_run=$(_e2e_pane_processes "$E2E_SOCKET" -s -t app)
  _e2e_tmux kill-session -t app >/dev/null 2>&1
  e2e_wait_ended $old_run || e2e_fail "the run before did not end: $old_run"
  _e2e_tmux new-session -d -s app -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" "$runner" || e2e_fail "tmux did not start"
  e2e_wait_file "$E2E_META/pid" || e2e_fail "quelt did not start"
}

e2e_start_shell() {
  local E2E_QUELT=/bin/bash
  e2e_start --norc --noprofile -i
  e2e_type "PS1='QU''ELT-SHELL> '"
  e2e_keys Enter
  e2e_wait_for "QUELT-SHELL>"
}

e2e_start_peer() {
  command -v python3 >/dev/null || e2e_skip "python3 is not installed"
  E2E_PEER_DIR=$E2E_ROOT/peer
  mkdir -p "$E2E_PEER_DIR"
  python3 "$E2E_SRC/tests/e2e/$1" "$E2E_PEER_DIR/$2" "$E2E_PEER_DIR/log" "$3" &
  E2E_PEER_PID=$!
  e2e_wait_file "$E2E_PEER_DIR/$2" || e2e_fail "$4 did not start"
}

e2e_wait_peer_log() {
  _e2e_want=$1
  _e2e_logged() { grep -qxF -- "$_e2e_want" "$E2E_PEER_DIR/log" 2>/dev/null; }
  _e2e_poll _e2e_logged "${2:-$E2E_TIMEOUT}" ||
    e2e_fail "the peer did not note: $1 ($(cat "$E2E_PEER_DIR/log" 2>&1))"
}

# "." starts the command step over, which drops keys typed meanwhile: wait for the tag line.
e2e_wait_tag_lines() {
  _e2e_want_lines=$1
  _e2e_tag_lines() { [ "$(wc -l 2>/dev/null <"$E2E_DIR/quelt.fon")" = "$_e2e_want_lines" ]; }
  _e2e_poll _e2e_tag_lines "$E2E_TIMEOUT" ||
    e2e_fail "quelt.fon does not hold $1 lines: $(cat -A "$E2E_DIR/quelt.fon" 2>/dev/null)"
}

# Waits for a file to exist and hold something; fails (status 1) if it never does.
e2e_wait_file() {
  _e2e_file=$1
  _e2e_file_there() { [ -s "$_e2e_file" ]; }
  _e2e_poll _e2e_file_there "${2:-$E2E_TIMEOUT}"
}

e2e_keys() { _e2e_tmux send-keys -t app "$@"; }
e2e_type() { _e2e_tmux send-keys -t app -l "$1"; }

# SGR mouse reports, as xterm-256color asks for them (buttons: 0 left, 2 right).
e2e_mouse_down() { e2e_type $'\e'"[<${3:-0};$2;$1M"; }
e2e_mouse_up() { e2e_type $'\e'"[<${3:-0};$2;$1m"; }
e2e_click() {
  e2e_mouse_down "$@"
  sleep 0.1
  e2e_mouse_up "$@"
}

e2e_screen() { _e2e_tmux capture-pane -p -t app; }
e2e_screen_colours() { _e2e_tmux capture-pane -p -e -t app; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_output() { _e2e_tmux capture-pane -p -S - -t app; }

_e2e_poll() {  # CONDITION-FUNCTION SECONDS
  local deadline=$((SECONDS + $2))
  while ! "$1"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

e2e_wait_for() {
  _e2e_want=$1
  _e2e_shown() { e2e_screen | grep -qF -- "$_e2e_want"; }
  _e2e_poll _e2e_shown "${2:-$E2E_TIMEOUT}" || e2e_fail "timed out waiting for: $1"
}

e2e_wait_gone() {
  _e2e_want=$1
  _e2e_gone() { ! e2e_screen | grep -qF -- "$_e2e_want"; }
  _e2e_poll _e2e_gone "${2:-$E2E_TIMEOUT}" || e2e_fail "still on the screen: $1"
}

e2e_keys_until_gone() {
  local text=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  shift
  while e2e_screen | grep -qF -- "$text"; do
    [ "$SECONDS" -ge "$deadline" ] && e2e_fail "still on the screen: $text"
    e2e_keys "$@"
    sleep 0.7
  done
}

e2e_wait_board() {
  e2e_wait_for "$1"
  e2e_wait_row 23 "/=dial"
}

e2e_leave_through_credits() {
  e2e_wait_for "Reader version 7.7"
  e2e_keys_until_gone "Reader version 7.7" "$1"
  e2e_wait_exit
  e2e_expect_status 0
  e2e_expect_terminal_restored
}

e2e_first_board() {
  e2e_wait_for "THE FRONT RANGE MODEM LIST"
  e2e_keys Space
  e2e_wait_for "NEW THIS ISSUE"
  e2e_keys Space
  e2e_wait_board "   1 2400 Club"
}

e2e_dial_first_use() {
  e2e_type "/"
  e2e_wait_for "This Dialer requires a modem on COM 1 or 2 to work."
  e2e_keys x
  e2e_wait_for "COM Port (1,2 only)?"
  e2e_type "$1"
  e2e_wait_for "Baud Rate (150-32762)?"
  e2e_type "$2"
  e2e_keys Enter
  e2e_wait_for "Dialing Prefix (if any), e.g. '*67,'?"
}

e2e_map_board() { printf '303-555-0101 %s\r\n' "$1" >"$E2E_DIR/quelt.tel"; }

e2e_dial_again() {
  e2e_type "/"
  e2e_wait_for "Dialer is set for COM1"
  e2e_type "2400"
  e2e_keys Enter
  e2e_wait_for "Dialing Prefix"
  e2e_keys Enter
}

e2e_hang_up() {
  e2e_keys M-x
  e2e_wait_board "   1 2400 Club"
}

e2e_wait_row() {
  _e2e_want_row=$1 _e2e_want=$2
  _e2e_row_shows() { e2e_row "$_e2e_want_row" | grep -qF -- "$_e2e_want"; }
  _e2e_poll _e2e_row_shows "${3:-$E2E_TIMEOUT}" || e2e_fail "row $1 does not come to hold: $2"
}

e2e_expect_row() {
  e2e_row "$1" | grep -qF -- "$2" || e2e_fail "row $1 does not hold: $2"
}

e2e_running() { [ ! -s "$E2E_META/status" ] && kill -0 "$(cat "$E2E_META/pid")" 2>/dev/null; }

e2e_signal() { kill -s "$1" "$(cat "$E2E_META/pid")" || e2e_fail "cannot signal quelt"; }

e2e_wait_exit() {
  _e2e_ended() { [ -s "$E2E_META/status" ]; }
  _e2e_poll _e2e_ended "${1:-$E2E_TIMEOUT}" || e2e_fail "quelt did not end"
  E2E_STATUS=$(cat "$E2E_META/status")
}

e2e_expect_status() {
  [ "$E2E_STATUS" = "$1" ] || e2e_fail "exit status $E2E_STATUS, expected $1"
}

e2e_expect_terminal_restored() {
  cmp -s "$E2E_META/stty.before" "$E2E_META/stty.after" ||
    e2e_fail "terminal settings changed: $(cat "$E2E_META/stty.before") -> $(cat "$E2E_META/stty.after" 2>/dev/null)"
}

e2e_fail() {
  echo "FAIL: $1"
  echo "--- screen ---"
  e2e_screen 2>/dev/null
  echo "--------------"
  exit 1
}

e2e_skip() {
  echo "SKIP: $1"
  if [ -n "${QUELT_SKIPPED_DIR:-}" ] && mkdir -p "$QUELT_SKIPPED_DIR"; then
    echo "$1" >"$QUELT_SKIPPED_DIR/e2e.$(basename "$0" .sh)"
  fi
  exit 77
}

e2e_pass() {
  echo "PASS"
  exit 0
}

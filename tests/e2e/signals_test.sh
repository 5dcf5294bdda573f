# SIGTERM, SIGHUP and Ctrl-C end the program with 128 + the signal and the terminal as before;
# a closed terminal ends it too.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
printf 'E2E HELP\r\n' >quelt.hlp

for case in "TERM 143" "HUP 129" "C-c 130"; do
  set -- $case
  e2e_start /?
  e2e_wait_for "E2E HELP"
  if [ "$1" = C-c ]; then e2e_keys C-c; else e2e_signal "$1"; fi
  e2e_wait_exit
  e2e_expect_status "$2"
  e2e_expect_terminal_restored
done

# The terminal closed under the program: it ends instead of lingering.
e2e_start /?
e2e_wait_for "E2E HELP"
pid=$(cat "$E2E_META/pid")
_e2e_tmux kill-pane -t app
for ((i = 0; i < 50; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; e2e_fail "quelt outlived its terminal"; }

# SIGHUP while a board is shown: the filter in force is saved whole, as the credits save it
# (a closed terminal must not lose it).
cp "$E2E_SRC"/examples/* "$E2E_DIR"/
printf ' 0 \r\n 0 \r\n 0 \r\n 0 \r\n 4 \r\n 3 \r\n 0 \r\n-1 \r\n' >filter.start
cp filter.start quelt.flt
e2e_start
e2e_first_board
e2e_signal HUP
e2e_wait_exit
e2e_expect_status 129
e2e_expect_terminal_restored
cp quelt.flt filter.after-hup
cp filter.start quelt.flt
e2e_start
e2e_first_board
e2e_keys Escape
e2e_leave_through_credits x
cmp -s quelt.flt filter.after-hup ||
  e2e_fail "quelt.flt after SIGHUP: $(cat -A filter.after-hup); after the credits: $(cat -A quelt.flt)"
cmp -s quelt.flt filter.start && e2e_fail "the filter was not written back at all"
e2e_pass

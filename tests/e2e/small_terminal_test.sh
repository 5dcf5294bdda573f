# A terminal of 80 x 24 (tmux ignores the request to grow it): the request to enlarge it,
# word-wrapped to a narrow window, and Escape or F1 leaves from it with status 1 and the
# terminal restored.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
printf 'E2E HELP\r\n' >quelt.hlp

E2E_ROWS=24 e2e_start /?
e2e_wait_for "Please make this window at least 80 x 25 (it is 80 x 24 now)."
e2e_keys Escape
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored

E2E_ROWS=24 E2E_COLS=30 e2e_start /?
e2e_wait_for "Please make this window at"
request=$(e2e_screen | sed 's/ *$//' | grep -v '^$' | tr '\n' ' ' | sed 's/ $//')
[ "$request" = "Please make this window at least 80 x 25 (it is 30 x 24 now). Escape or F1 leaves the program." ] ||
  e2e_fail "the request is not wrapped whole: $request"
e2e_keys F1
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored
e2e_pass

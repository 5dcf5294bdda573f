# Ctrl-Z stops the program under a job-control shell with the terminal as before; fg brings
# it back with its screen redrawn. So does a continue after a stop from outside.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
printf 'E2E HELP\r\n' >quelt.hlp

e2e_start_shell
e2e_type "stty -g >../before; $(printf '%q' "$E2E_QUELT") /?"
e2e_keys Enter
e2e_wait_for "E2E HELP"
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_type "stty -g >../stopped; clear; fg"
e2e_keys Enter
e2e_wait_for "E2E HELP"
e2e_keys Space
e2e_wait_for "Reader version 7.7"
e2e_keys_until_gone "Reader version 7.7" Space
e2e_type "echo status \$? >../status; stty -g >../after; exit"
e2e_keys Enter
e2e_wait_exit
grep -qx "status 0" ../status || e2e_fail "quelt ended with $(cat ../status)"
cmp -s ../before ../stopped || e2e_fail "the terminal settings differ while stopped"
cmp -s ../before ../after || e2e_fail "the terminal settings differ after the end"

# Stopped and continued from outside, with the screen and the tty settings changed meanwhile:
# the program puts both back.
e2e_start /?
e2e_wait_for "E2E HELP"
e2e_signal STOP
tty=$(_e2e_tmux display -p -t app '#{pane_tty}')
stty -F "$tty" sane
printf '\e[2JSCRIBBLE' >"$tty"
e2e_wait_for "SCRIBBLE"
e2e_signal CONT
e2e_wait_for "E2E HELP"
e2e_wait_gone "SCRIBBLE"
e2e_keys x
e2e_leave_through_credits Space
e2e_pass

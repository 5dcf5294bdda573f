# A terminal below 80 x 25 asks to be enlarged; the program goes on once it is large enough.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
printf 'E2E HELP\r\n' >quelt.hlp

e2e_start /?
e2e_wait_for "E2E HELP"
_e2e_tmux resize-window -t app -x 70 -y 20
e2e_wait_for "Please make this window at least 80 x 25 (it is 70 x 20 now)."
_e2e_tmux resize-window -t app -x 80 -y 25
e2e_wait_for "E2E HELP"
e2e_wait_gone "Please make this window"
e2e_keys Space
e2e_leave_through_credits Space
e2e_pass

# F1 while the help waits for its key ends the program through the credits.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

printf 'E2E HELP\r\n' >quelt.hlp
e2e_start /?
e2e_wait_for "E2E HELP"
e2e_keys F1
e2e_wait_for "Reader version 7.7"
e2e_wait_gone "E2E HELP"
# Escape on the credits draws them again and waits on (sent once the credits wait for keys).
sleep 1
e2e_keys Escape
sleep 1
e2e_running || e2e_fail "Escape on the credits ended the program"
e2e_leave_through_credits x
e2e_pass

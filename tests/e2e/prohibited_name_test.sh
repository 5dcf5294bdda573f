# A list named like one of the program's own files is refused, then the credits end the run
# with status 1.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_start quelt.dat
e2e_wait_for "Input file can't be named quelt.dat -- prohibited name!"
e2e_wait_row 2 "Try again with another name."
# The message stays for 10 seconds before the credits.
e2e_wait_for "Reader version 7.7" 40
e2e_keys_until_gone "Reader version 7.7" Space
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored

# Any case of the name; F1 cuts the wait short.
e2e_start QUELT.FLT
e2e_wait_for "Input file can't be named quelt.flt -- prohibited name!"
e2e_keys F1
e2e_wait_for "Reader version 7.7" 8  # well before the 10 seconds
e2e_keys_until_gone "Reader version 7.7" Space
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored
[ -e quelt.flt ] || [ -e quelt.dat ] && e2e_fail "a refused name left a file behind"
e2e_pass

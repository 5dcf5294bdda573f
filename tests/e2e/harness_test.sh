# The harness itself, on a program every machine has: the screen, keys and exit status.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
E2E_QUELT=/bin/cat
e2e_start
e2e_type "hello harness"
e2e_wait_for "hello harness"
e2e_keys Enter C-d
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
e2e_pass

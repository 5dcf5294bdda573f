# The help role and the credits in a real terminal: the help text, a key, the credits,
# Escape draws them again, a key ends; a refused list name; F1 from anywhere.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

echo "saved filter" >"$E2E_DIR/quelt.flt"

e2e_start /?
e2e_wait_for "Browser keys"
e2e_keys_until_gone "Browser keys" x
e2e_wait_for "Reader version 7.7"
e2e_keys Escape
sleep 0.3
e2e_wait_for "Reader version 7.7"
e2e_running || e2e_fail "Escape on the credits ended the program"
e2e_keys_until_gone "Reader version" x
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
[ "$(cat "$E2E_DIR/quelt.flt")" = "saved filter" ] || e2e_fail "the help run rewrote quelt.flt"

e2e_start QUELT.DAT
e2e_wait_for "Input file can't be named quelt.dat -- prohibited name!"
e2e_expect_row 2 "Try again with another name."
e2e_keys F1
e2e_wait_for "Reader version 7.7"
e2e_keys_until_gone "Reader version" x
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored
[ -e "$E2E_DIR/quelt.dat" ] && e2e_fail "a refused name touched quelt.dat"
[ "$(cat "$E2E_DIR/quelt.flt")" = "saved filter" ] || e2e_fail "a refused name rewrote quelt.flt"
e2e_pass

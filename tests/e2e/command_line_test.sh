# The Unix side of the command line: --help, --version, no terminal, an unknown TERM.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

out=$("$E2E_QUELT" --help 2>err.txt) || e2e_fail "--help failed"
grep -q "^Usage: quelt" <<<"$out" || e2e_fail "--help shows no usage: $out"
grep -q "QUELT_COM1" <<<"$out" || e2e_fail "--help does not name the port variables"
[ -s err.txt ] && e2e_fail "--help wrote to stderr"
"$E2E_QUELT" -h | grep -q "^Usage: quelt" || e2e_fail "-h shows no usage"
[ "$("$E2E_QUELT" --version)" = "quelt 7.7" ] || e2e_fail "--version is not 'quelt 7.7'"

"$E2E_QUELT" </dev/null >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] || e2e_fail "without a terminal: status $status, expected 2"
grep -q "terminal" err.txt || e2e_fail "without a terminal: no message on stderr"
[ -s out.txt ] && e2e_fail "without a terminal: something went to stdout"

E2E_TERM=no-such-terminal-type e2e_start
e2e_wait_exit
e2e_expect_status 1
e2e_output | grep -qF 'quelt: unknown terminal type "no-such-terminal-type"' ||
  e2e_fail "an unknown TERM gives no message"
e2e_expect_terminal_restored
e2e_pass

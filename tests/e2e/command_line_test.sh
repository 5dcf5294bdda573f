# The Unix side of the command line: --help, --version, unknown options, no terminal, an
# unknown TERM; and list names with directories in front.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

out=$("$E2E_QUELT" --help 2>err.txt) || e2e_fail "--help failed"
grep -q "^Usage: quelt" <<<"$out" || e2e_fail "--help shows no usage: $out"
grep -q "QUELT_COM1" <<<"$out" || e2e_fail "--help does not name the port variables"
[ -s err.txt ] && e2e_fail "--help wrote to stderr"
"$E2E_QUELT" -h | grep -q "^Usage: quelt" || e2e_fail "-h shows no usage"
[ "$("$E2E_QUELT" --version)" = "quelt 7.7" ] || e2e_fail "--version is not 'quelt 7.7'"

# An unknown option is no list name: the usage on stderr, status 2, before the terminal is asked.
for option in --bogus -x - --; do
  "$E2E_QUELT" march "$option" </dev/null >out.txt 2>err.txt
  status=$?
  [ "$status" = 2 ] || e2e_fail "$option: status $status, expected 2"
  grep -qxF "quelt: unknown option $option" err.txt || e2e_fail "$option: stderr holds $(cat err.txt)"
  grep -q "^Usage: quelt" err.txt || e2e_fail "$option: no usage on stderr"
  [ -s out.txt ] && e2e_fail "$option: something went to stdout"
done
grep -qF "quelt.tel" err.txt || e2e_fail "the usage does not name quelt.tel"

# The extension rules look at the file's own name, not at the directories in front of it.
mkdir "$E2E_DIR/lists.d"
cp "$E2E_SRC/examples/plimsol.lst" "$E2E_DIR/"
cp "$E2E_SRC/examples/plimsol.lst" "$E2E_DIR/lists.d/march.lst"
cp "$E2E_SRC/examples/plimsol.lst" "$E2E_DIR/-x.lst"
for name in ./plimsol.lst lists.d/march ./-x; do
  e2e_start "$name"
  e2e_wait_for "THE FRONT RANGE MODEM LIST"
  e2e_row 25 | grep -q "^List date: [0-9][0-9]-[0-9][0-9]-[0-9][0-9] " ||
    e2e_fail "$name: no list date: $(e2e_row 25)"
  e2e_keys Escape
  e2e_leave_through_credits x
done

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

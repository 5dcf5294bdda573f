# quelt --map: a downloaded SyncTERM list and a CSV file matched to the list; piped, the pairs
# as tab-separated lines and nothing written; in the terminal, the review and quelt.tel.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC/examples/plimsol.lst" "$E2E_DIR/"
printf '\xef\xbb\xbf[Abacus Exchange BBS]\r\n\tConnectionType=Telnet\r\n\tAddress=abacus.example.org\r\n' >"$E2E_DIR/syncterm.lst"
printf '[Abacus Exchange BBS (SSH)]\r\n\tConnectionType=SSH\r\n\tAddress=abacus.example.org\r\n' >>"$E2E_DIR/syncterm.lst"
printf 'BBS Name,Address,Port,Location\n2400 Club,club.example.net,2400,"Denver, CO"\n' >"$E2E_DIR/today.csv"
printf '555-0199 mine.example.org ; my own\n' >"$E2E_DIR/quelt.tel"

cd "$E2E_DIR" || e2e_fail "no scratch directory"
"$E2E_QUELT" --map syncterm.lst today.csv >pairs.txt 2>err.txt </dev/null
status=$?
[ "$status" = 0 ] || e2e_fail "piped --map: status $status: $(cat err.txt)"
grep -qxF "$(printf '555-0103\tAbacus Exchange\tAbacus Exchange BBS\tabacus.example.org\t23\ttelnet\tsure\tsame name; its SSH entry abacus.example.org:22 beside')" pairs.txt ||
  e2e_fail "piped --map: no Abacus line: $(cat pairs.txt)"
grep -qF "$(printf '303-555-0101\t2400 Club\t2400 Club\tclub.example.net\t2400\ttelnet\tsure\tsame name; place agrees (CO)')" pairs.txt ||
  e2e_fail "piped --map: no 2400 Club line: $(cat pairs.txt)"
[ "$(cat quelt.tel)" = "555-0199 mine.example.org ; my own" ] || e2e_fail "piped --map wrote quelt.tel"

"$E2E_QUELT" --map nothing.lst >out.txt 2>err.txt </dev/null
[ $? = 1 ] || e2e_fail "a missing directory does not fail the piped run"
grep -qF "quelt: nothing.lst cannot be read: no such file or directory." err.txt ||
  e2e_fail "a missing directory is not named: $(cat err.txt)"

e2e_start --map syncterm.lst today.csv
e2e_wait_for "Today's boards for plimsol.lst"
e2e_wait_for "[x] 303-555-0101 2400 Club"
e2e_keys Escape
e2e_wait_for "Write 2 lines to quelt.tel (Y/N)?"
e2e_type y
e2e_wait_for "2 lines added to quelt.tel."
e2e_keys x
e2e_leave_through_credits x
grep -qx "555-0199 mine.example.org ; my own" quelt.tel || e2e_fail "the user's line is gone"
grep -q "^303-555-0101 club.example.net:2400 ; 2400 Club, today.csv of 20[0-9-]*$" quelt.tel ||
  e2e_fail "no line for the 2400 Club: $(cat quelt.tel)"
e2e_pass

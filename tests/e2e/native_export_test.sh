# The SyncTERM export in a real terminal: tag the first board, "#", up to PibTerm and down to SyncTERM,
# Enter; quelt writes syncterm.lst itself, says so, and Enter starts the list over. Then the same
# board to Qodem, whose entry is whole (an empty username and password) as the last of the file.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
printf '[Mine]\n\tAddress=mine.example\n' >"$E2E_DIR/syncterm.lst"

e2e_start
e2e_first_board
e2e_type "."
e2e_wait_file "$E2E_DIR/quelt.fon"
e2e_type "#"
e2e_wait_for "Preparing to run cvtfon.exe !"
e2e_expect_row 14 "         SyncTERM"
e2e_keys Up Down
e2e_keys Enter
e2e_wait_for " 1 board written to syncterm.lst: 0 over the network, 1 by modem."
e2e_expect_row 2 " 0 replaced, 1 added; 1 other entry kept as it was."
[ "$(head -n 2 "$E2E_DIR/syncterm.lst")" = $'[Mine]\n\tAddress=mine.example' ] ||
  e2e_fail "the old entry changed: $(cat -A "$E2E_DIR/syncterm.lst")"
grep -qF '[2400 Club]' "$E2E_DIR/syncterm.lst" ||
  e2e_fail "no tagged board in syncterm.lst: $(cat -A "$E2E_DIR/syncterm.lst")"
[ ! -s "$E2E_DIR/runcvt.bat" ] || e2e_fail "runcvt.bat holds: $(cat -A "$E2E_DIR/runcvt.bat")"
e2e_keys Enter
e2e_wait_board "   1 2400 Club"
e2e_type "#"
e2e_wait_for "Preparing to run cvtfon.exe !"
e2e_keys Up Down Down Enter
e2e_wait_for " 1 board written to fonebook.txt: 0 over the network, 1 by modem."
last_entry=$(tac "$E2E_DIR/fonebook.txt" | sed '/^\[entry\]/q')
for key in name address port username password keybindings_filename; do
  grep -q "^$key=" <<<"$last_entry" ||
    e2e_fail "the last entry has no $key line: $(cat -A "$E2E_DIR/fonebook.txt")"
done
e2e_keys Enter
e2e_wait_board "   1 2400 Club"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass

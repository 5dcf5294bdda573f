# The fondir export in a real terminal, with fake converters that note their arguments: tag two
# boards, "%", two downs to "P - Procomm", Enter, run it, and the list starts over afterwards;
# then "#" and F1 after the run.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
for converter in cvtfon fondir; do
  cat >"$E2E_DIR/$converter" <<'FAKE'
#!/bin/sh
name=$(basename "$0")
printf '%s\n' "$@" >"$name.args"
[ -f quelt.fo1 ] && cp quelt.fo1 quelt.fo1.seen
echo "fake $name converted the tagged boards"
FAKE
  chmod +x "$E2E_DIR/$converter"
done

e2e_start
e2e_first_board
e2e_type "."
e2e_wait_tag_lines 1
e2e_keys Enter
e2e_wait_board "   2 Aardvark Alley"
e2e_type "."
e2e_wait_tag_lines 2
e2e_type "%"
e2e_wait_for "Preparing to run fondir.exe !"
e2e_expect_row 5 "         B - Boyan"
e2e_keys Down Down
e2e_keys Enter
e2e_wait_for "Hit Enter or Left Mouse Button to Shell to Op System and run fondir now."
[ "$(cat "$E2E_DIR/runcvt.bat")" = $'fondir quelt.fo1 /o:P\r\nerase quelt.fo1\r' ] ||
  e2e_fail "runcvt.bat holds: $(cat -A "$E2E_DIR/runcvt.bat")"
[ "$(wc -l <"$E2E_DIR/quelt.fo1")" = 3 ] || e2e_fail "quelt.fo1 holds: $(cat -A "$E2E_DIR/quelt.fo1")"
e2e_keys Enter
e2e_wait_for "Hit Enter to Return"
e2e_wait_for "fake fondir converted the tagged boards"
[ "$(cat "$E2E_DIR/fondir.args")" = $'quelt.fo1\n/o:P' ] ||
  e2e_fail "fondir received: $(cat -A "$E2E_DIR/fondir.args")"
head -c 4 "$E2E_DIR/quelt.fo1.seen" | grep -qF '|n35' || e2e_fail "fondir saw no quelt.fo1 header"
grep -qF 'Aardvark Alley' "$E2E_DIR/quelt.fo1.seen" || e2e_fail "fondir saw no tagged board"
[ ! -e "$E2E_DIR/quelt.fo1" ] || e2e_fail "erase quelt.fo1 left the file"
[ ! -e "$E2E_DIR/cvtfon.args" ] || e2e_fail "cvtfon ran too"
e2e_keys Enter
e2e_wait_board "   1 2400 Club"
e2e_expect_row 2 "BBS NAME:           2400 Club"

# F1 at "Hit Enter to Return" ends the program through credits the user can see.
e2e_type "#"
e2e_wait_for "Preparing to run cvtfon.exe !"
e2e_keys Enter
e2e_wait_for "Hit Enter or Left Mouse Button to Shell to Op System and run cvtfon now."
e2e_keys Enter
e2e_wait_for "Hit Enter to Return"
e2e_keys F1
e2e_leave_through_credits x
e2e_pass

# A pager run from the browser: it starts on a cleared terminal; Ctrl-Z stops the whole job
# (the shell gets the terminal back) and fg resumes it, pager included; the pager inherits none
# of the program's files.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
cp "$E2E_SRC"/examples/* "$E2E_DIR"/
pager=$E2E_META/pager.sh
cat >"$pager" <<PAGER
#!/bin/sh
for fd in /proc/\$\$/fd/*; do readlink "\$fd"; done >$(printf '%q' "$E2E_META/fds")
echo "PAGER UP"
read line
echo "PAGER BACK \$line"
read line
PAGER
chmod +x "$pager"

e2e_start_shell
e2e_type "echo EARLIER-OUT''PUT"
e2e_keys Enter
e2e_wait_for "EARLIER-OUTPUT"
e2e_type "PAGER=$(printf '%q' "$pager") $(printf '%q' "$E2E_QUELT")"
e2e_keys Enter
e2e_first_board
e2e_type "."  # a tag: quelt.fon is open for writing from now on
e2e_wait_file "$E2E_DIR/quelt.fon"
e2e_type "?"
e2e_wait_for "PAGER UP"
e2e_screen | grep -q "EARLIER-OUTPUT" && e2e_fail "the pager's output lands under what was shown before"
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_type "clear; fg"
e2e_keys Enter
e2e_type "again"
e2e_keys Enter
e2e_wait_for "PAGER BACK again"
e2e_keys Enter
e2e_wait_board "   1 2400 Club"
e2e_keys_until_gone "2400 Club" Escape
e2e_wait_for "Reader version 7.7"
e2e_keys_until_gone "Reader version 7.7" x
e2e_type "echo status \$?; exit"
e2e_keys Enter
e2e_wait_exit
e2e_output | grep -q "status 0" || e2e_fail "quelt did not end with 0"

[ -s "$E2E_META/fds" ] || e2e_fail "the pager listed no descriptors"
# The list is open for the whole pass, quelt.fon (held locked) from the first tag on.
if grep -E 'plimsol|quelt\.f(lt|on)|\.1$|acodes' "$E2E_META/fds"; then
  e2e_fail "the pager inherited the program's files: $(tr '\n' ' ' <"$E2E_META/fds")"
fi
e2e_pass

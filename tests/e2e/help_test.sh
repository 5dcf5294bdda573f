# quelt /? shows the help and waits for a key, then the credits and a key, and ends cleanly.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

printf 'E2E HELP FIRST LINE\r\nE2E help second line\r\n' >quelt.hlp
e2e_start /?
e2e_wait_for "E2E HELP FIRST LINE"
e2e_wait_row 2 "E2E help second line"
e2e_keys Space
e2e_leave_through_credits Space

# /H anywhere on the line, and the shipped help text when the directory has none.
rm quelt.hlp
first_line=$(head -n 1 "$E2E_SRC/data/quelt.hlp" | tr -d '\r')
e2e_start march /H
e2e_wait_for "$first_line"
e2e_keys Enter
e2e_leave_through_credits Enter
e2e_pass

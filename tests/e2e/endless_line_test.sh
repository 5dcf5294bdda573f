# A list or an import input of 4 TB of holes without a line end (a day to read through): F1
# and SIGTERM are served while the one line is skipped.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
truncate -s 4T endless.lst endless.txt 2>/dev/null || e2e_skip "no sparse file of 4 TB here"

for case in "endless.lst|Reader version: 7.7" "endless.txt /i|Hit F1 to abort."; do
  args=${case%|*} shown=${case#*|}
  # shellcheck disable=SC2086 # the arguments are words
  e2e_start $args
  e2e_wait_for "$shown"
  e2e_keys F1
  e2e_wait_for "Reader version 7.7"
  e2e_keys_until_gone "Reader version 7.7" x
  e2e_wait_exit
  e2e_expect_terminal_restored

  e2e_start $args
  e2e_wait_for "$shown"
  e2e_signal TERM
  e2e_wait_exit
  e2e_expect_status 143
  e2e_expect_terminal_restored
done
e2e_pass

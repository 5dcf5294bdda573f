# SIGTERM or SIGHUP while the pager runs: the pager is ended (asked, then made to when it takes
# no notice), the terminal is as before, and quelt ends with 128 + the signal.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
cp "$E2E_SRC"/examples/* "$E2E_DIR"/

# A pager that puts the terminal in its own raw mode; a deaf one ignores SIGTERM and SIGHUP.
# The tmux server keeps the environment it started with, so the kind is read from a file.
kind=$E2E_META/pager.kind
started=$E2E_META/pager.pid
cat >"$E2E_META/pager" <<PAGER
#!/bin/sh
[ "\$(cat $(printf '%q' "$kind"))" = deaf ] && trap '' TERM HUP
stty raw -echo
echo \$\$ >$(printf '%q' "$started")
echo "PAGER UP"
while :; do sleep 1; done
PAGER
chmod +x "$E2E_META/pager"
export PAGER=$E2E_META/pager

for case in "TERM 143 plain" "HUP 129 plain" "TERM 143 deaf" "HUP 129 deaf"; do
  set -- $case
  echo "$3" >"$kind"
  rm -f "$started"
  e2e_start
  e2e_first_board
  e2e_type "?"
  e2e_wait_for "PAGER UP"
  e2e_wait_file "$started" || e2e_fail "the $3 pager did not start"
  pager_pid=$(cat "$started")
  e2e_signal "$1"
  e2e_wait_exit
  e2e_expect_status "$2"
  e2e_expect_terminal_restored
  kill -0 "$pager_pid" 2>/dev/null && e2e_fail "the $3 pager outlived quelt ($1)"
done
e2e_pass

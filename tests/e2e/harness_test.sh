# The harness itself, on a program every machine has: the screen, keys and exit status.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
E2E_QUELT=/bin/cat
e2e_start
e2e_type "hello harness"
e2e_wait_for "hello harness"
e2e_keys Enter C-d
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored

# A peer started by a test is stopped, and its directory gone, when the test ends as failed.
if command -v python3 >/dev/null; then
  bash -c 'source "$1/tests/e2e/lib.sh"; e2e_setup /bin/cat "$1"
    e2e_start_peer hayes_modem.py device 60 "the modem"; echo "$E2E_PEER_PID $E2E_PEER_DIR" >"$2"
    exit 1' _ "$E2E_SRC" "$E2E_META/peer" >&2
  read -r peer_pid peer_dir <"$E2E_META/peer"
  [ -n "$peer_pid" ] || e2e_fail "the peer did not start"
  for ((i = 0; i < 50; i++)); do
    kill -0 "$peer_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$peer_pid" 2>/dev/null && { kill "$peer_pid"; e2e_fail "the peer outlived its test"; }
  [ -e "$peer_dir" ] && e2e_fail "the peer's directory outlived its test"
fi
# The end of the tmux server waits for a program that is still writing on its hang-up, as
# quelt saves its filter then: its file is there when e2e_stop_tmux returns.
cat >"$E2E_META/slow_hangup.sh" <<'SLOW'
#!/bin/bash
trap 'sleep 1; echo saved >"$1"; exit 0' HUP
echo ready >"$1.ready"
while :; do sleep 0.1; done
SLOW
chmod +x "$E2E_META/slow_hangup.sh"
E2E_QUELT=$E2E_META/slow_hangup.sh
e2e_start "$E2E_DIR/saved"
e2e_wait_file "$E2E_DIR/saved.ready" || e2e_fail "the slow program did not start"
e2e_stop_tmux
[ "$(cat "$E2E_DIR/saved" 2>/dev/null)" = saved ] || e2e_fail "e2e_stop_tmux did not wait for the hang-up's save"
e2e_pass

# `make demo` hands the terminal to quelt: with its output piped or its input redirected it
# says at once that it needs a terminal and fails, and in a terminal its check lets it go on.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
command -v make >/dev/null || e2e_skip "make is not installed"

expect_refused() {  # WHAT STATUS
  [ "$2" = 2 ] || e2e_fail "$1: status $2, expected 2"
  grep -q "make demo: run it in a terminal" err.txt || e2e_fail "$1: no word of a terminal: $(cat err.txt)"
}
make -s -C "$E2E_SRC" demo-terminal 2>err.txt | cat
expect_refused "output piped" "${PIPESTATUS[0]}"
make -s -C "$E2E_SRC" demo-terminal </dev/null 2>err.txt
expect_refused "input redirected" "$?"

e2e_start_shell
e2e_type "make -s -C '$E2E_SRC' demo-terminal && echo TERMINAL-''OK"
e2e_keys Enter
e2e_wait_for "TERMINAL-OK"
e2e_pass

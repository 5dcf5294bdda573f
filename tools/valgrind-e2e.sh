#!/usr/bin/env bash
# The end-to-end tests with the real binary under memcheck: each run's report goes to a log,
# and any error or leak in one fails the whole. Two tests are left out: the install test
# builds its own binary, and the job-control test waits for a "Stopped" from the shell that
# does not come for a program under valgrind.
#   tools/valgrind-e2e.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/logs"
cat >"$work/quelt" <<WRAPPER
#!/bin/sh
exec valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --log-file=$work/logs/%p.log $build/quelt "\$@"
WRAPPER
chmod +x "$work/quelt"
# ncurses loads libgpm for TERM=linux, and libgpm keeps an allocation past its unloading.
export NCURSES_GPM_TERMS= E2E_TIMEOUT=30
failed=0
for test in tests/e2e/*_test.sh; do
  case $test in *install_test.sh | *suspend_test.sh) continue ;; esac
  if bash "$test" "$work/quelt" "$PWD" >"$work/out" 2>&1; then
    echo "pass  $(basename "$test")"
  else
    echo "FAIL  $(basename "$test")"; tail -n 30 "$work/out"; failed=1
  fi
done
for log in "$work"/logs/*.log; do
  # Quiet memcheck writes only what it finds; a warning about an unknown ioctl is no finding.
  if grep -qE "lost|Invalid|uninitialised|Mismatched" "$log"; then
    cat "$log"; failed=1
  fi
done
echo "$(ls "$work/logs" | wc -l) runs under memcheck"
exit $failed

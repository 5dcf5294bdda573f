#!/usr/bin/env bash
# A text search that never matches over 100,000 passing boards: the time from the Enter of
# the search to the end screen, in tmux with the real terminal backend, against the same
# pass on the headless platform.
#   tools/bench-browse.sh [BUILD_DIR]      (default: build)
set -euo pipefail
source "$(dirname "$0")/lib-bench.sh"
build=${1:-build}
boards=100000
for tool in bench/gen_passing_list bench/browse_search_bench quelt; do
  [ -x "$build/$tool" ] || { echo "build $build/$tool first (make build)" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }
quelt=$(realpath "$build/quelt")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelt-bench-browse-XXXXXX")
socket=quelt-bench-$$
trap 'e2e_stop_tmux "$socket"; rm -rf "$scratch"' EXIT

"$build/bench/gen_passing_list" "$boards" >"$scratch/plimsol.lst"
cat "$scratch/plimsol.lst" >/dev/null  # both runs start with the file in the page cache

headless=$("$build/bench/browse_search_bench" "$scratch" | sed -n 's/^time: \([0-9.]*\) s$/\1/p')

screen() { tmux -L "$socket" capture-pane -p -t bench; }
wait_for() {
  local deadline=$((SECONDS + 120))
  until screen | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "timed out waiting for: $1" >&2; screen >&2; exit 1; }
    sleep 0.01
  done
}
printf 'set -g status off\n' >"$scratch/tmux.conf"
tmux -L "$socket" -f "$scratch/tmux.conf" new-session -d -s bench -x 80 -y 25 \
  "cd '$scratch' && exec env TERM=xterm-256color LANG=C.UTF-8 '$quelt'"
wait_for "Board 0 "
tmux -L "$socket" send-keys -t bench -l ",QQQ"
wait_for "QQQ"
start=$(date +%s.%N)
tmux -L "$socket" send-keys -t bench Enter
wait_for "End of List reached"
terminal=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')

printf '%d boards, a text search that never matches: tmux %.3f s, headless %.3f s, tmux/headless %.2f\n' \
  "$boards" "$terminal" "$headless" "$(awk -v a="$terminal" -v b="$headless" 'BEGIN { print a / b }')"
bench_row "text search in tmux vs headless (100,000 boards)" "$terminal" "$headless" "<= 2" "-"

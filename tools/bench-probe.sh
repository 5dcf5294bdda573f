#!/usr/bin/env bash
# The probe of 1,000 mapped boards on loopback (tests/e2e/probe_boards.py: answering telnet
# boards, SSH banners, refused ports, boards that take the connection and say nothing, names the
# name server does not know and names it never answers), in a network namespace of its own:
# every board's result within ceil(1000 / concurrency) x timeout + 2 s, the descriptors open at
# once at most the concurrency and a few more, and the peak memory of 1,000 boards beside 100.
#   tools/bench-probe.sh [BUILD_DIR]      (default: build; needs root for unshare -n)
set -euo pipefail
build=${1:-build}
[ -x "$build/quelt" ] || { echo "build $build/quelt first (make build)" >&2; exit 1; }
if [ -z "${QUELT_BENCH_NETNS:-}" ]; then
  if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null; then
    echo "SKIP: the probe benchmark needs root, for a network namespace of its own (unshare -n)"
    exit 0
  fi
  exec unshare -n env QUELT_BENCH_NETNS=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
source "$(dirname "$0")/lib-bench.sh"
quelt=$(realpath "$build/quelt")
peer=$(realpath "$(dirname "$0")/../tests/e2e/probe_boards.py")
concurrency=64
timeout=2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

# probe COUNT [silent]: a run over COUNT boards, the mix or silent ones only; sets seconds,
# peak_kib, most_fds.
probe() {
  local dir=$work/$1${2:-} pid child
  mkdir -p "$dir"
  python3 "$peer" "$dir/ports" "$dir/dns.log" 300 "$1" "$dir/quelt.tel" ${2:-} &
  for _ in $(seq 50); do [ -s "$dir/ports" ] && break; sleep 0.1; done
  source "$dir/ports"
  local start end
  start=$(date +%s%N)
  (cd "$dir" && QUELT_NAME_SERVERS=127.0.0.1:$dns_port exec /usr/bin/time -f %M -o "$dir/peak" \
    "$quelt" --probe --concurrency "$concurrency" --timeout "$timeout" </dev/null >"$dir/out") &
  pid=$!
  most_fds=0
  while kill -0 "$pid" 2>/dev/null; do
    child=$(pgrep -P "$pid" -x quelt 2>/dev/null || pgrep -P "$(pgrep -P "$pid" | head -1)" -x quelt 2>/dev/null || true)
    if [ -n "$child" ]; then
      local fds
      fds=$( (ls "/proc/$child/fd" 2>/dev/null || true) | wc -l)  # it may just have ended
      [ "$fds" -gt "$most_fds" ] && most_fds=$fds
    fi
    sleep 0.02
  done
  wait "$pid"
  end=$(date +%s%N)
  seconds=$(us_to_s $(((end - start) / 1000)))
  peak_kib=$(cat "$dir/peak")
  lines=$(wc -l <"$dir/out")
  [ "$lines" = "$1" ] || { echo "the probe of $1 boards gave $lines lines" >&2; exit 1; }
  retried=$(awk '{ print $2, $3 }' "$dir/dns.log" | sort | uniq -d | wc -l)
  echo "$1 ${2:-mixed} boards: $seconds s, peak $peak_kib KiB, at most $most_fds descriptors open," \
    "$retried names asked again;" \
    "$(cut -f5 "$dir/out" | sort | uniq -c | awk '{ n = $1; $1 = ""; printf "%s%s %d", sep, $0, n; sep = "," }')"
}

bound=$(((1000 + concurrency - 1) / concurrency * timeout + 2))
fd_bound=$((concurrency + 8))
echo "bound: ${bound} s; descriptors: at most $fd_bound (the concurrency, stdin/out/err, epoll, the resolver's)"
probe 100
small_kib=$peak_kib
probe 1000
bench_row "probe 1000 loopback boards (s / bound s)" "$seconds" "$bound" "<=1" "$peak_kib"
bench_row "probe peak memory (1000 / 100 boards, KiB)" "$peak_kib" "$small_kib" "~1" "$peak_kib"
# Boards that hold their connection to the end keep every check's socket open at once.
probe 1000 silent
bench_row "probe 1000 silent boards (s / bound s)" "$seconds" "$bound" "<=1" "$peak_kib"
bench_row "probe descriptors at once (most / concurrency+8)" "$most_fds" "$fd_bound" "<=1" "$peak_kib"

#!/usr/bin/env bash
# Runs every tools/bench-*.sh in turn (make bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for script in "$here"/bench-*.sh; do
  echo "== $(basename "$script")"
  "$script" "$@"
done

#!/usr/bin/env bash
# Draws the include graph between the folders of src/ and fails on an arrow that points up:
# a folder may include itself and the folders of the ranks below its own, never one above.
# Folders of one rank are siblings, which include none of each other.
set -euo pipefail
cd "$(dirname "$0")/.."

ranks=(platform core list "filter make dial" export browse app)

rank() {
  local i folder
  for i in "${!ranks[@]}"; do
    for folder in ${ranks[$i]}; do
      if [[ $folder == "$1" ]]; then
        echo "$i"
        return
      fi
    done
  done
  echo "unknown"
}

declare -A arrows=()
failed=0
while IFS= read -r file; do
  from=${file#src/}
  from=${from%%/*}
  from_rank=$(rank "$from")
  if [[ $from_rank == unknown ]]; then
    echo "check-layers: $file lies in a folder of no layer ($from)" >&2
    failed=1
    continue
  fi
  while IFS= read -r target; do
    to=${target%%/*}
    [[ $to == "$from" || $target != */* ]] && continue
    to_rank=$(rank "$to")
    arrows["$from -> $to"]=1
    if [[ $to_rank == unknown || $to_rank -ge $from_rank ]]; then
      echo "check-layers: $file includes $target: $from may not include $to" >&2
      failed=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -- 'src/*.h' 'src/*.cpp')

if [[ ${1:-} == --graph ]]; then
  printf '%s\n' "${!arrows[@]}" | sort
fi
exit "$failed"

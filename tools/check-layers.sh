#!/usr/bin/env bash
# Draws the include graph between the folders of src/ and fails on an arrow that points up:
# a folder may include itself and the folders below it in this order, never one above.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform core list filter make dial export browse app)

# Includes that still point up, to be taken out; each "file include" exactly as written.
pending=(
    "src/browse/browser.cpp app/program.h"
    "src/browse/command_bar.cpp app/program.h"
    "src/browse/companion_document.cpp app/program.h"
    "src/browse/detail_view.cpp app/program.h"
    "src/browse/end_of_list.cpp app/program.h"
    "src/browse/finding.cpp app/program.h"
    "src/browse/list_pass.cpp app/program.h"
    "src/browse/tagging.cpp app/program.h"
)

rank() {
  local i
  for i in "${!layers[@]}"; do
    if [[ ${layers[$i]} == "$1" ]]; then
      echo "$i"
      return
    fi
  done
  echo "unknown"
}

is_pending() {
  local p
  for p in "${pending[@]+"${pending[@]}"}"; do [[ $p == "$1" ]] && return 0; done
  return 1
}

declare -A arrows=() seen=()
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
    if [[ $to_rank == unknown || $to_rank -gt $from_rank ]]; then
      if is_pending "$file $target"; then
        seen["$file $target"]=1
        continue
      fi
      echo "check-layers: $file includes $target: $from may not include $to" >&2
      failed=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -- 'src/*.h' 'src/*.cpp')

# A pending include that is gone comes off the list, so that it cannot come back.
for p in "${pending[@]+"${pending[@]}"}"; do
  if [[ -z ${seen["$p"]+x} ]]; then
    echo "check-layers: \"$p\" is no longer there: take it off the pending list" >&2
    failed=1
  fi
done

if [[ ${1:-} == --graph ]]; then
  printf '%s\n' "${!arrows[@]}" | sort
fi
exit "$failed"

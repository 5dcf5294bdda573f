#!/usr/bin/env bash
# Draws the include graph between the folders of src/ and fails on an arrow that points up:
# a folder may include itself and the folders of the ranks below its own, never one above.
# Folders of one rank are siblings, which include none of each other. The subfolders of
# platform/ are layers of their own; its two backends are included by nothing but app/'s wiring.
set -euo pipefail
cd "$(dirname "$0")/.."

ranks=(platform platform/posix "platform/headless platform/terminal" core list
       "filter make call_screen transfer" dial export today browse app)
backends=(platform/headless platform/terminal)

# A file's layer: platform/ splits by its subfolders, every other folder is one layer.
layer_of() {
  local path=$1
  if [[ $path == platform/*/* ]]; then
    path=${path#platform/}
    echo "platform/${path%%/*}"
  else
    echo "${path%%/*}"
  fi
}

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

is_backend() {
  local b
  for b in "${backends[@]}"; do [[ $b == "$1" ]] && return 0; done
  return 1
}

declare -A arrows=()
failed=0
while IFS= read -r file; do
  from=$(layer_of "${file#src/}")
  from_rank=$(rank "$from")
  if [[ $from_rank == unknown ]]; then
    echo "check-layers: $file lies in a folder of no layer ($from)" >&2
    failed=1
    continue
  fi
  while IFS= read -r target; do
    [[ $target != */* ]] && continue
    to=$(layer_of "$target")
    [[ $to == "$from" ]] && continue
    to_rank=$(rank "$to")
    arrows["$from -> $to"]=1
    if [[ $to_rank == unknown || $to_rank -ge $from_rank ]]; then
      echo "check-layers: $file includes $target: $from may not include $to" >&2
      failed=1
    elif is_backend "$to" && [[ $from != app ]]; then
      echo "check-layers: $file includes $target: only app/ wires a backend ($to)" >&2
      failed=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -- 'src/*.h' 'src/*.cpp')

if [[ ${1:-} == --graph ]]; then
  printf '%s\n' "${!arrows[@]}" | sort
fi
exit "$failed"

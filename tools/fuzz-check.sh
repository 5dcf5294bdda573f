#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
ls fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELT_FUZZ=ON -DQUELT_TESTS=OFF -DSANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  seeds=fuzz/corpus/$name
  work=build-fuzz/corpus/$name
  mkdir -p "$work" "$seeds"
  echo "fuzzing $name for ${seconds}s"
  log=build-fuzz/$name.log
  if ! (cd build-fuzz && "./fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
          "corpus/$name" "../$seeds" >"$name.log" 2>&1); then
    tail -n 40 "$log"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units' "$log" || true
done

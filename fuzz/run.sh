#!/usr/bin/env bash
# Builds the fuzzer with clang++ and runs it for SECONDS (default 60) on all
# cores but one, starting from the seed corpus. New inputs go to
# build-fuzz/corpus, findings to build-fuzz/findings/.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPANEL_FUZZ=ON -DPANEL_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target generate_fuzzer >/dev/null
mkdir -p build-fuzz/corpus build-fuzz/findings
jobs=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
cd build-fuzz
exec ./generate_fuzzer -max_total_time="$seconds" -fork="$jobs" \
  -artifact_prefix=findings/ -print_final_stats=1 corpus ../fuzz/corpus

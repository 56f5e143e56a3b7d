#!/usr/bin/env bash
# Builds the fuzzers with clang++ and runs one of them, generate (drawings,
# the default) or paint (the painter's keys), for SECONDS (default 60) on
# WORKERS processes (default all cores but one), starting from its seed
# corpus. New inputs go to build-fuzz/corpus-FUZZER, findings to
# build-fuzz/findings/.
#   fuzz/run.sh [SECONDS] [generate|paint] [WORKERS]
set -euo pipefail
seconds=${1:-60}
fuzzer=${2:-generate}
case $fuzzer in
  generate) seeds=corpus ;;
  paint) seeds=paint_corpus ;;
  *) echo "fuzz/run.sh: no fuzzer '$fuzzer'; generate or paint" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${fuzzer}_fuzzer" >/dev/null
jobs=${3:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}
cd build-fuzz
mkdir -p "corpus-$fuzzer" findings
exec "./fuzz/${fuzzer}_fuzzer" -max_total_time="$seconds" -fork="$jobs" \
  -artifact_prefix=findings/ -print_final_stats=1 "corpus-$fuzzer" "../fuzz/$seeds"

#!/usr/bin/env bash
# Measures whole runs of panelpas and panelc on a full screen (25 rows of 80
# characters, an entry file with a marked field on every row), in the
# default build and in the fully static one (PANEL_STATIC), next to cp
# copying the same screen file:
#   - instructions executed, counted by callgrind;
#   - wall time, the median of ROUNDS x 2 runs each, timed by hyperfine in
#     turn (each program, then cp, then the next program, then cp, ...);
#   - peak resident memory, the largest of 5 runs by /usr/bin/time.
# Prints the figures and their ratios to cp's, and whether the default build
# keeps the budget. Nothing here fails on timing.
#   bench/whole-run.sh [ROUNDS]     (default 25, so 50 runs each)
set -euo pipefail
rounds=${1:-25}
cd "$(dirname "$0")/.."
root=$PWD

for tool in valgrind hyperfine jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install valgrind hyperfine jq time)" >&2; exit 1; }
done

# The default build and the fully static one, both optimized as released.
build=$root/build-release
static=$root/build-release-static
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPANEL_TESTS=OFF -DPANEL_STATIC=OFF >/dev/null
cmake -S . -B "$static" -DCMAKE_BUILD_TYPE=Release -DPANEL_TESTS=OFF -DPANEL_STATIC=ON >/dev/null
for folder in "$build" "$static"; do
  cmake --build "$folder" -j"$(nproc)" --target panelgen_panelpas panelgen_panelc >/dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
awk 'BEGIN {
  for (row = 1; row <= 25; row++) {
    screen = sprintf("Field %02d: ", row); entry = screen "####################"
    while (length(screen) < 80) screen = screen "x"
    while (length(entry) < 80) entry = entry " "
    printf "%s\r\n", screen > "full.scr"; printf "%s\r\n", entry > "full.ent"
  }
}'

declare -A command=(
  [panelpas]="$build/panelpas full"
  [panelc]="$build/panelc full"
  [panelpas-static]="$static/panelpas full"
  [panelc-static]="$static/panelc full"
  [cp]="cp full.scr copy.scr"
)
programs=(panelpas panelc panelpas-static panelc-static)
names=("${programs[@]}" cp)

instructions() {  # callgrind's count of instructions for one run
  valgrind --tool=callgrind --callgrind-out-file=/dev/null $1 2>&1 >/dev/null \
    | awk '/Collected/ { print $4 }'
}

peak_kib() {  # the largest maximum resident set size of 5 runs, in KiB
  local most=0 kib
  for _ in 1 2 3 4 5; do
    kib=$( { /usr/bin/time -f %M $1 >/dev/null; } 2>&1 | tail -n 1)
    [ "$kib" -gt "$most" ] && most=$kib
  done
  echo "$most"
}

declare -A ir kib
for name in "${names[@]}"; do
  ir[$name]=$(instructions "${command[$name]}")
  kib[$name]=$(peak_kib "${command[$name]}")
done

# Wall time: every round times each program and cp in turn.
for name in "${names[@]}"; do : > "times.$name"; done
for ((round = 1; round <= rounds; round++)); do
  args=()
  for name in "${programs[@]}"; do args+=("${command[$name]}" "${command[cp]}"); done
  hyperfine -N --warmup 3 --runs 2 --export-json round.json "${args[@]}" >/dev/null 2>&1
  for i in "${!programs[@]}"; do
    jq -r ".results[$((2 * i))].times[]" round.json >> "times.${programs[$i]}"
    jq -r ".results[$((2 * i + 1))].times[]" round.json >> times.cp
  done
done
median_us() {
  sort -g "$1" | awk '{ t[NR] = $1 } END {
    m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f", m * 1e6 }'
}
declare -A wall runs
for name in "${names[@]}"; do
  wall[$name]=$(median_us "times.$name")
  runs[$name]=$(wc -l < "times.$name")
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "within" : "OVER" }'; }

echo "whole runs on a full screen, $(date -u +%Y-%m-%d), $(nproc) cores"
printf '%-15s %14s %8s %16s %8s %14s\n' program instructions "x cp" "wall median us" "x cp" "peak RSS KiB"
for name in "${names[@]}"; do
  printf '%-15s %14s %8s %16s %8s %14s\n' "$name" "${ir[$name]}" "$(ratio "${ir[$name]//,/}" "${ir[cp]//,/}")" \
    "${wall[$name]}" "$(ratio "${wall[$name]}" "${wall[cp]}")" "${kib[$name]}"
done
echo "wall medians over ${runs[panelpas]} runs of each program and ${runs[cp]} of cp"
echo "budget of the default build:"
for name in panelpas panelc; do
  echo "$name: instructions $(verdict "${ir[$name]//,/}" "$(( ${ir[cp]//,/} / 2 ))") half of cp's," \
    "wall $(verdict "${wall[$name]}" "${wall[cp]}") cp's, peak memory $(verdict "${kib[$name]}" 2048) 2 MiB"
done

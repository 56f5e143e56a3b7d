#!/usr/bin/env bash
# Measures whole runs on a full screen (25 rows of 80 characters, an entry
# file with a marked field on every row) in the default build (no build type
# given), next to the floor program (bench/floor.c: only a generator's I/O,
# linked as the programs are) and to cp copying the same screen file:
#   - instructions executed, counted by callgrind;
#   - wall time, the median of ROUNDS runs each, all programs run in turn
#     in every round by bench/paired_times;
#   - peak resident memory, the largest of 5 runs by /usr/bin/time.
# Prints the figures, their ratios to the floor's and cp's, and whether each
# program keeps its budget: panelpas and panelc within 1.15 times the
# floor's instructions (panelpas its wall time too), and panel check, show
# and generate within 0.6 times cp's instructions. Nothing here fails on
# the figures.
#   bench/whole-run.sh [ROUNDS]     (default 200)
set -euo pipefail
rounds=${1:-200}
cd "$(dirname "$0")/.."
root=$PWD

for tool in valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install valgrind time)" >&2; exit 1; }
done

# The default build, as a distribution takes it: no build type given.
build=$root/build-bench
cmake -S . -B "$build" -DPANEL_TESTS=OFF >/dev/null
targets=(panelgen_panelpas panelgen_panelc panelgen_floor panel_paired_times)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null
# panel where its libraries were found.
with_panel=false
if cmake --build "$build" -j"$(nproc)" --target panelgen_panel panelgen_panel-terminal >/dev/null 2>&1; then with_panel=true; fi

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
  [floor]="$build/bench/floor full"
  [cp]="$(command -v cp) full.scr copy.scr"
  [panelpas]="$build/panelpas full"
  [panelc]="$build/panelc full"
)
names=(floor cp panelpas panelc)
if $with_panel; then
  command[panel-check]="$build/panel check full"
  command[panel-show]="$build/panel show full"
  command[panel-generate]="$build/panel generate --lang=c full"
  names+=(panel-check panel-show panel-generate)
fi

instructions() {  # callgrind's count of instructions for one run, whatever its exit status
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null $1 2>&1 >/dev/null || true; } \
    | awk '/Collected/ { gsub(",", "", $4); print $4 }'
}

peak_kib() {  # the largest maximum resident set size of 5 runs, in KiB
  local most=0 kib
  for _ in 1 2 3 4 5; do
    # A program may exit 1 (panel check finds warnings): only the figure counts.
    kib=$( { /usr/bin/time -f %M $1 >/dev/null || true; } 2>&1 | tail -n 1)
    [ "$kib" -gt "$most" ] && most=$kib
  done
  echo "$most"
}

declare -A ir kib wall
for name in "${names[@]}"; do
  ir[$name]=$(instructions "${command[$name]}")
  kib[$name]=$(peak_kib "${command[$name]}")
done

# Wall time: every round runs each program in turn.
args=()
for name in "${names[@]}"; do
  [ ${#args[@]} -eq 0 ] || args+=(::)
  read -r -a words <<<"${command[$name]}"
  args+=("${words[@]}")
done
mapfile -t medians < <("$build/bench/paired_times" "$rounds" "${args[@]}")
for i in "${!names[@]}"; do wall[${names[$i]}]=${medians[$i]}; done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() {  # within when A <= LIMIT x B
  awk -v a="$1" -v limit="$2" -v b="$3" 'BEGIN { print (a <= limit * b) ? "within" : "OVER" }'
}

echo "whole runs on a full screen, $(date -u +%Y-%m-%d), $(nproc) cores, default build"
printf '%-15s %13s %8s %6s %15s %8s %13s\n' program instructions "x floor" "x cp" "wall median us" \
  "x floor" "peak RSS KiB"
for name in "${names[@]}"; do
  printf '%-15s %13s %8s %6s %15s %8s %13s\n' "$name" "${ir[$name]}" \
    "$(ratio "${ir[$name]}" "${ir[floor]}")" "$(ratio "${ir[$name]}" "${ir[cp]}")" \
    "${wall[$name]}" "$(ratio "${wall[$name]}" "${wall[floor]}")" "${kib[$name]}"
done
echo "wall medians over $rounds rounds, every program run once in each"
echo "budgets:"
for name in panelpas panelc; do
  line="$name: instructions $(verdict "${ir[$name]}" 1.15 "${ir[floor]}") 1.15x the floor's"
  [ "$name" = panelpas ] && line+=", wall $(verdict "${wall[$name]}" 1.15 "${wall[floor]}") 1.15x the floor's"
  echo "$line, peak memory $(verdict "${kib[$name]}" 1 2048) 2 MiB"
done
if $with_panel; then
  for name in panel-check panel-show panel-generate; do
    echo "$name: instructions $(verdict "${ir[$name]}" 0.6 "${ir[cp]}") 0.6x cp's"
  done
fi

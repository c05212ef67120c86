#!/usr/bin/env bash
# Headless simulation throughput, in one run: levels a second for one
# process and for one process per core, with the data folder on disk (a
# folder each) and in memory (--data-dir :memory:), beside how far a pure
# CPU loop scales from one copy to one per core on the same machine. Then
# the share of a level's time its frames account for, timed inside the game.
# Targets: one process per core reaches at least 0.85 of the CPU loop's
# scaling; the frames' share stays at least 85%.
#   bench/simulate.sh [BUILD_DIR] [LEVELS_PER_PROCESS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
levels=${2:-300}
game=$build/app/game/quizduel
loop=$build/bench/simulate/bench_cpu_loop
for program in "$game" "$loop"; do
  [[ -x "$program" ]] || { echo "no $program: build the release preset first" >&2; exit 2; }
done
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# levels_per_second PROCESSES WHERE: WHERE is "disk" or "memory".
levels_per_second() {
  local procs=$1 where=$2 start end i data
  start=$(now)
  for i in $(seq 1 "$procs"); do
    if [[ $where == memory ]]; then data=:memory:; else data=$(mktemp -d "$work/data.XXXXXX"); fi
    "$game" --headless --levels "$levels" --seed "$i" --data-dir "$data" \
      >"$work/$where-$procs-$i.out" 2>/dev/null &
  done
  wait
  end=$(now)
  awk -v n=$((procs * levels)) -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", n / (e - s) }'
}

# loops_per_second PROCESSES: copies of the CPU loop finished a second.
loop_iterations=300000000
loops_per_second() {
  local procs=$1 start end i
  start=$(now)
  for i in $(seq 1 "$procs"); do "$loop" "$loop_iterations" >/dev/null & done
  wait
  end=$(now)
  awk -v n="$procs" -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", n / (e - s) }'
}

loop1=$(loops_per_second 1)
loopN=$(loops_per_second "$cores")
mem1=$(levels_per_second 1 memory)
memN=$(levels_per_second "$cores" memory)
disk1=$(levels_per_second 1 disk)
diskN=$(levels_per_second "$cores" disk)
cpu_scale=$(awk -v a="$loopN" -v b="$loop1" 'BEGIN { printf "%.2f", a / b }')

echo "cores: $cores, $levels levels per process"
printf '%-28s %12s %16s %10s\n' "" "1 process" "$cores processes" "scaling"
row() {
  awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-28s %12.1f %16.1f %9.2fx\n", l, a, b, b / a }'
}
row "pure CPU loop (copies/s)" "$loop1" "$loopN"
row "levels/s, data in memory" "$mem1" "$memN"
row "levels/s, data on disk" "$disk1" "$diskN"
for where in memory disk; do
  one=$([[ $where == memory ]] && echo "$mem1" || echo "$disk1")
  many=$([[ $where == memory ]] && echo "$memN" || echo "$diskN")
  awk -v w="$where" -v a="$one" -v b="$many" -v c="$cpu_scale" 'BEGIN {
    r = (b / a) / c
    printf "figure: one process per core, data %s, scales %.2f of the CPU loop'"'"'s %.2fx (target at least 0.85: %s)\n",
           w, r, c, (r >= 0.85 ? "met" : "missed") }'
done

# The frames' share, measured inside one in-memory run (--frame-timing): the
# frames in which the game only played on, against the whole run; the frames
# that changed state (a level's set-up, the save round trip at its end, the
# screens) and the start count as the time around the frames.
"$game" --headless --levels "$levels" --seed 1 --data-dir :memory: --frame-timing \
  2>"$work/timing.err" >/dev/null
awk -v n="$levels" '/^frame timing:/ {
  frames = $3; playing = $6; changing = $10; whole = $14
  share = playing / whole
  printf "figure: a level: %.0f frames, %.3f ms in its playing frames, %.3f ms changing state, %.3f ms around them: frames %.0f%% of its time (target at least 85%%: %s)\n",
         frames / n, 1000 * playing / n, 1000 * changing / n, 1000 * (whole - playing - changing) / n,
         100 * share, (share >= 0.85 ? "met" : "missed")
  found = 1 }
  END { if (!found) { print "no frame timing line from the game" > "/dev/stderr"; exit 1 } }' "$work/timing.err"

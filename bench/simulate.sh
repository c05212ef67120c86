#!/usr/bin/env bash
# Headless simulation throughput, in one run: levels a second for one
# process and for one process per core, with the data folder on disk (a
# folder each) and in memory (--data-dir :memory:), beside how far a pure
# CPU loop scales from one copy to one per core on the same machine (and, to
# tell what the machine's cores do to busy code, the same loop as four
# independent chains, which keeps a core's units as busy as a frame). Then
# the share of a level's time its frames account for, timed inside the game.
# Targets: one process per core, with the data folder in memory, reaches at
# least 0.85 of the CPU loop's scaling; the frames' share stays at least 85%.
#   bench/simulate.sh [BUILD_DIR] [LEVELS_PER_PROCESS] [ROUNDS]
#
# How it measures, the same way for the game and for the loops: every group
# of copies is started first and held at a barrier, then released at once,
# so the shell's one-by-one spawning is not timed; each copy is timed from
# the release to its own end and keeps its core busy until the last is done,
# and a group's rate is the sum of its copies' rates (the "slowest copy"
# column gives the scaling the slowest one alone would set). The loops are
# sized to take as long as one game process, so that start-up and a
# neighbour's burst weigh the same on all. The groups run in rounds, one of
# each kind a round, so that the machine drifting (other work on it, the
# host moving its processors) falls on every kind alike, and a figure is the
# median over the rounds.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build/release}
levels=${2:-2000}
rounds=${3:-5}
game=$build/app/game/quizduel
loop=$build/bench/simulate/bench_cpu_loop
for program in "$game" "$loop"; do
  [[ -x "$program" ]] || { echo "no $program: build the release preset first" >&2; exit 2; }
done
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run KIND I: becomes copy I of a kind (loop, wide, memory, disk); called in
# a subshell, which the program then replaces, so that its process id is the
# program's own.
run() {
  local kind=$1 i=$2 data=:memory:
  case $kind in
    loop) exec "$loop" "$loop_iterations" 1 ;;
    wide) exec "$loop" "$wide_iterations" 4 ;;
    disk) data=$(mktemp -d "$work/data.XXXXXX") ;;
  esac
  exec "$game" --headless --levels "$levels" --seed "$i" --data-dir "$data"
}

# group_times KIND COPIES: each copy's seconds from the release of all of
# them to its own end, on one line, and on a second the CPU seconds (user
# and system) each copy's program took. A copy that is done runs the same work
# again, untimed, until the last is done: every copy is timed with all the
# others running, as a farm of simulations keeps its cores busy, and a copy
# that drew a slow processor does not leave the others' cores idle.
group_times() {
  local kind=$1 copies=$2 barrier=$work/barrier ends=$work/ends hold done i n at start
  local pids=() times=() cpus=() user system
  mkfifo "$barrier" "$ends"
  # Both held open here: a copy opening the barrier to wait does not block on
  # the open, a copy that gets there late still finds its line, and the ends
  # pipe stays open between the copies' reports.
  exec {hold}<>"$barrier" {done}<>"$ends"
  for ((i = 1; i <= copies; i++)); do
    (
      exec {hold}>&- {done}>&-
      filler=
      trap 'kill "$filler" 2>/dev/null; wait; exit 0' TERM
      read -r _ <"$barrier"
      if (run "$kind" "$i") >"$work/$kind-$copies-$i.out" 2>"$work/$kind-$copies-$i.err"; then
        at=$EPOCHREALTIME
        # The second line of times: the CPU time of this copy's program (in
        # this shell: a command substitution would have children of its own).
        times >"$work/times-$i"
        echo "$i $at $(awk 'NR == 2 { print $1, $2 }' "$work/times-$i")" >"$ends"
      else
        echo "$i failed" >"$ends"
        exit 1
      fi
      while :; do
        run "$kind" "$i" >/dev/null 2>&1 &
        filler=$!
        wait "$filler"
      done
    ) &
    pids+=($!)
  done
  sleep 0.3  # every copy forked and waiting on the barrier
  start=$EPOCHREALTIME
  for ((i = 1; i <= copies; i++)); do echo >&"$hold"; done
  for ((n = 0; n < copies; n++)); do
    read -r i at user system <&"$done"
    if [[ $at == failed ]]; then
      kill -TERM "${pids[@]}" 2>/dev/null || true
      wait "${pids[@]}" || true
      echo "copy $i of $copies ($kind) failed:" >&2
      cat "$work/$kind-$copies-$i.err" >&2
      exit 1
    fi
    times[i]=$(awk -v s="$start" -v e="$at" 'BEGIN { printf "%.6f", e - s }')
    cpus[i]=$(awk -v u="$user" -v s="$system" 'function sec(t) { split(t, p, "m"); return 60 * p[1] + p[2] }
                                                BEGIN { printf "%.3f", sec(u) + sec(s) }')
  done
  kill -TERM "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" || true
  exec {hold}>&- {done}>&-
  rm -f "$barrier" "$ends"
  echo "${times[*]}"
  echo "${cpus[*]}"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The loops' lengths: as long as one in-memory game process (this first run
# also warms the file cache for the rounds).
loop_iterations=100000000 wide_iterations=100000000
game_one=$(group_times memory 1 | head -1)
sized() { awk -v n="$1" -v g="$game_one" -v l="$2" 'BEGIN { printf "%.0f", n * g / l }'; }
loop_iterations=$(sized "$loop_iterations" "$(group_times loop 1 | head -1)")
wide_iterations=$(sized "$wide_iterations" "$(group_times wide 1 | head -1)")

# Each line of $work/rounds: KIND, the seconds of one copy alone, then of
# each copy of a group of one a core.
for ((r = 1; r <= rounds; r++)); do
  for kind in loop wide memory disk; do
    one=$(group_times "$kind" 1)
    all=$(group_times "$kind" "$cores")
    echo "$kind ${one%%$'\n'*} ${all%%$'\n'*}" >>"$work/rounds"
    echo "$kind ${one#*$'\n'} ${all#*$'\n'}" >>"$work/cpu"
  done
done

# Per round: a kind's rate alone and all copies' rates together (copies or
# levels a second), their ratio (the scaling), and the scaling as the
# slowest copy alone would have it (all copies' work over its time: the
# machine's worst processor).
awk -v levels="$levels" '
  {
    per = $1 == "loop" || $1 == "wide" ? 1 : levels
    one = per / $2; all = 0; slowest = 0
    for (c = 3; c <= NF; c++) { all += per / $c; if ($c > slowest) slowest = $c }
    printf "%s %.6f %.6f %.6f %.6f\n", $1, one, all, all / one, (NF - 2) * $2 / slowest
  }' "$work/rounds" >"$work/rates"
figure() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$work/rates" | median; }

echo "cores: $cores, $levels levels per process, the median of $rounds rounds"
printf '%-28s %12s %16s %10s %15s\n' "" "1 process" "$cores processes" "scaling" "slowest copy"
row() {
  awk -v l="$1" -v a="$(figure "$2" 2)" -v b="$(figure "$2" 3)" -v s="$(figure "$2" 4)" \
    -v w="$(figure "$2" 5)" 'BEGIN { printf "%-28s %12.1f %16.1f %9.2fx %14.2fx\n", l, a, b, s, w }'
}
row "pure CPU loop (copies/s)" loop
row "4-chain loop (copies/s)" wide
row "levels/s, data in memory" memory
row "levels/s, data on disk" disk
# Where the scaling went: a copy among all the others needs more CPU time
# than alone when the processors share what is under them (cores, caches,
# memory); the rest of a shortfall is copies waiting while other work runs.
awk '{ all = 0; for (c = 3; c <= NF; c++) all += $c; print $1, all / (NF - 2) / $2 }' "$work/cpu" >"$work/cpu-rise"
awk -v n="$cores" -v l="$(awk '$1 == "loop" { print $2 }' "$work/cpu-rise" | median)" \
  -v w="$(awk '$1 == "wide" { print $2 }' "$work/cpu-rise" | median)" \
  -v m="$(awk '$1 == "memory" { print $2 }' "$work/cpu-rise" | median)" \
  -v d="$(awk '$1 == "disk" { print $2 }' "$work/cpu-rise" | median)" 'BEGIN {
    printf "CPU time of a copy among %d against alone: one-chain loop %+.0f%%, four chains %+.0f%%, data in memory %+.0f%%, on disk %+.0f%%\n",
           n, 100 * (l - 1), 100 * (w - 1), 100 * (m - 1), 100 * (d - 1) }'
# A scaling against the loops': the medians' ratio, as the rows above show.
cpu_scale=$(figure loop 4) wide_scale=$(figure wide 4)
awk -v w="$wide_scale" -v c="$cpu_scale" \
  'BEGIN { printf "the loop of four chains scales %.2f of the one chain'"'"'s %.2fx\n", w / c, c }'
# Copies that share nothing reach nearly every processor on a machine left
# to them; far fewer says other work had part of the machine while this ran.
awk -v c="$cpu_scale" -v n="$cores" 'BEGIN {
  if (c < 0.8 * n)
    printf "note: the one-chain loop reached %.1f of %d processors: other work shared the machine, the figures below are unsure\n", c, n }'
# The target is the in-memory simulation's, what --data-dir :memory: is for.
# On disk every level's save and analytics lines are synced to the disk
# before the game goes on (safe from a power cut), and one disk takes those
# syncs one after another however many cores wait on it: that row shows
# what the in-memory folder spares a farm of simulations.
awk -v s="$(figure memory 4)" -v c="$cpu_scale" -v w="$wide_scale" 'BEGIN {
  printf "figure: one process per core, data memory, scales %.2f of the CPU loop'"'"'s %.2fx (target at least 0.85: %s); %.2f of the four-chain loop'"'"'s\n",
         s / c, c, (s / c >= 0.85 ? "met" : "missed"), s / w }'
awk -v s="$(figure disk 4)" -v c="$cpu_scale" 'BEGIN {
  printf "figure: one process per core, data disk, scales %.2f of the CPU loop'"'"'s %.2fx (no target: bound by the disk syncing every save)\n",
         s / c, c }'

# The frames' share, measured inside in-memory runs (--frame-timing): the
# frames in which the game only played on, against the whole run; the frames
# that changed state (a level's set-up, the save round trip at its end, the
# screens) and the start count as the time around the frames. One run a
# round; the run with the median share is shown.
for ((r = 1; r <= rounds; r++)); do
  "$game" --headless --levels "$levels" --seed 1 --data-dir :memory: --frame-timing \
    2>"$work/timing.err" >/dev/null
  awk '/^frame timing:/ { print $6 / $14, $3, $6, $10, $14; found = 1 }
    END { if (!found) { print "no frame timing line from the game" > "/dev/stderr"; exit 1 } }' \
    "$work/timing.err" >>"$work/timings"
done
sort -g "$work/timings" | awk -v n="$levels" '{ line[NR] = $0 } END {
  split(line[int((NR + 1) / 2)], f, " ")
  share = f[1]; frames = f[2]; playing = f[3]; changing = f[4]; whole = f[5]
  printf "figure: a level: %.0f frames, %.3f ms in its playing frames, %.3f ms changing state, %.3f ms around them: frames %.0f%% of its time (target at least 85%%: %s)\n",
         frames / n, 1000 * playing / n, 1000 * changing / n, 1000 * (whole - playing - changing) / n,
         100 * share, (share >= 0.85 ? "met" : "missed") }'

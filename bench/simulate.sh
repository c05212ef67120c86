#!/usr/bin/env bash
# Headless simulation throughput, in one run: levels a second for one
# process and for one process per core, with the data folder on disk (a
# folder each) and in memory (--data-dir :memory:), beside how far a pure
# CPU loop scales from one copy to one per core on the same machine (and, to
# tell what the machine's cores do to busy code, the same loop as four
# independent chains, which keeps a core's units as busy as a frame). Then
# the share of a level's time its frames account for, timed inside the game.
# Targets: one process per core reaches at least 0.85 of the CPU loop's
# scaling; the frames' share stays at least 85%.
#   bench/simulate.sh [BUILD_DIR] [LEVELS_PER_PROCESS] [ROUNDS]
#
# How it measures, the same way for the game and for the loop: every group
# of copies is started first and held at a barrier, then released at once,
# so the shell's one-by-one spawning is not timed; a group's time runs from
# the release to the end of its last copy. The loop is sized to take as long
# as one game process, so that start-up and a neighbour's burst weigh the
# same on both. The groups run in rounds, one of each kind a round, and a
# figure is the median over the rounds; a scaling is compared with the
# loop's of the same round, so that the machine drifting between rounds
# (other work on it, the host moving its cores) does not decide it.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build/release}
levels=${2:-1000}
rounds=${3:-5}
game=$build/app/game/quizduel
loop=$build/bench/simulate/bench_cpu_loop
for program in "$game" "$loop"; do
  [[ -x "$program" ]] || { echo "no $program: build the release preset first" >&2; exit 2; }
done
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy KIND I: runs copy I of a kind (loop, memory, disk) in the foreground.
copy() {
  local kind=$1 i=$2 data=:memory:
  case $kind in
    loop) exec "$loop" "$loop_iterations" 1 ;;
    wide) exec "$loop" "$wide_iterations" 4 ;;
    disk) data=$(mktemp -d "$work/data.XXXXXX") ;;
  esac
  exec "$game" --headless --levels "$levels" --seed "$i" --data-dir "$data"
}

# group_seconds KIND COPIES: seconds from releasing COPIES copies at once to
# the end of the last one.
group_seconds() {
  local kind=$1 copies=$2 fifo=$work/barrier hold i start
  local pids=()
  mkfifo "$fifo"
  # Held open for writing, so that a copy opening it to wait does not block
  # on the open, and a copy that gets there late still finds its line.
  exec {hold}<>"$fifo"
  for ((i = 1; i <= copies; i++)); do
    (
      exec {hold}>&-
      read -r _ <"$fifo"
      copy "$kind" "$i"
    ) >"$work/$kind-$copies-$i.out" 2>/dev/null &
    pids+=($!)
  done
  sleep 0.3  # every copy forked and waiting on the barrier
  start=$EPOCHREALTIME
  for ((i = 1; i <= copies; i++)); do echo >&"$hold"; done
  wait "${pids[@]}"
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.6f", e - s }'
  exec {hold}>&-
  rm -f "$fifo"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The loops' lengths: as long as one in-memory game process (this first run
# also warms the file cache for the rounds).
loop_iterations=100000000 wide_iterations=100000000
game_one=$(group_seconds memory 1)
sized() { awk -v n="$1" -v g="$game_one" -v l="$2" 'BEGIN { printf "%.0f", n * g / l }'; }
loop_iterations=$(sized "$loop_iterations" "$(group_seconds loop 1)")
wide_iterations=$(sized "$wide_iterations" "$(group_seconds wide 1)")

# Each line of $work/rounds: KIND ONE_COPY_SECONDS ALL_COPIES_SECONDS.
for ((r = 1; r <= rounds; r++)); do
  for kind in loop wide memory disk; do
    one=$(group_seconds "$kind" 1)
    all=$(group_seconds "$kind" "$cores")
    echo "$kind $one $all" >>"$work/rounds"
  done
done

# Per round: a kind's rate for one copy and for all (copies or levels a
# second), its scaling, and its scaling against the loop's in that round.
awk -v n="$cores" -v levels="$levels" '
  { kind[NR] = $1; one[NR] = $2; all[NR] = $3 }
  END {
    for (i = 1; i <= NR; i++) {
      if (kind[i] == "loop") loop_scale = n * one[i] / all[i]
      per = kind[i] == "loop" || kind[i] == "wide" ? 1 : levels
      scale = n * one[i] / all[i]
      printf "%s %.6f %.6f %.6f %.6f\n", kind[i], per / one[i], n * per / all[i], scale, scale / loop_scale
    }
  }' "$work/rounds" >"$work/rates"
figure() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$work/rates" | median; }

echo "cores: $cores, $levels levels per process, the median of $rounds rounds"
printf '%-28s %12s %16s %10s\n' "" "1 process" "$cores processes" "scaling"
row() {
  awk -v l="$1" -v a="$(figure "$2" 2)" -v b="$(figure "$2" 3)" -v s="$(figure "$2" 4)" \
    'BEGIN { printf "%-28s %12.1f %16.1f %9.2fx\n", l, a, b, s }'
}
row "pure CPU loop (copies/s)" loop
row "4-chain loop (copies/s)" wide
row "levels/s, data in memory" memory
row "levels/s, data on disk" disk
cpu_scale=$(figure loop 4)
for where in wide memory disk; do
  awk -v w="$where" -v r="$(figure "$where" 5)" -v c="$cpu_scale" 'BEGIN {
    if (w == "wide") { printf "the loop of four chains scales %.2f of the one chain'"'"'s %.2fx\n", r, c; exit }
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

#!/usr/bin/env bash
# Balance simulator figures: players and levels a second in one process and
# in one process a core, the simulator's memory at two population sizes, a
# million players extrapolated beside the floor the game's frames set
# (goal: within 20 minutes on a 15-core machine), the time and memory of
# `quizduel-sim merge` of a million players' 60 shards (goal: under 5 s and
# 100 MB), and and (bench/report_balance.sh) those of `quizduel-report`.
# Usage: bench/balance.sh [PLAYERS [BUILD_DIR]]   (PLAYERS default 10000; JOBS,
# from the environment, the processes to use: default one a core)
set -euo pipefail
cd "$(dirname "$0")/.."
players=${1:-10000}
build=${2:-build/release}
sim=$build/app/sim/quizduel-sim
game=$build/app/game/quizduel
frame_bench=$build/bench/frame/bench_frame
cores=${JOBS:-$(nproc)}  # processes the simulator may use
echo "machine: $(nproc) cores, $cores simulator processes, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
population=(--levels-max 30 --accuracy 0.75,0.1 --quit-after-fails 3 --seed 1 --quiet)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source bench/support/measure.sh
levels_of() { awk -F, 'NR > 1 { n += $4 } END { print n }' "$1/players.csv"; }

echo "== simulation (up to 30 levels a player, accuracy 0.75,0.1, give up after 3 fails)"
one=$((players / 20 > 100 ? players / 20 : 100))
measure "$sim" --players "$one" --jobs 1 "${population[@]}" --out "$work/one"
levels=$(levels_of "$work/one")
awk -v p="$one" -v l="$levels" -v s="$secs" -v m="$mb" 'BEGIN {
  printf "1 process:       %6d players in %6.1f s: %7.1f players/s, %7.0f levels/s, coordinator peak %d MB\n", p, s, p / s, l / s, m }'
one_level_rate=$(awk -v l="$levels" -v s="$secs" 'BEGIN { print l / s }')

measure "$sim" --players "$((players / 10))" --jobs "$cores" "${population[@]}" --out "$work/tenth"
small_mb=$mb
measure "$sim" --players "$players" --jobs "$cores" "${population[@]}" --out "$work/all"
levels=$(levels_of "$work/all")
awk -v p="$players" -v l="$levels" -v s="$secs" -v m="$mb" -v c="$cores" 'BEGIN {
  printf "%2d processes:    %6d players in %6.1f s: %7.1f players/s, %7.0f levels/s, coordinator peak %d MB\n", c, p, s, p / s, l / s, m }'
awk -v p="$players" -v s="$secs" -v l="$levels" -v c="$cores" 'BEGIN {
  minutes = 1000000 * s / p / 60
  printf "a million players (%.1f levels each), extrapolated: %.0f minutes on these %d cores as loaded now; on 15: %.0f (goal: within 20 on 15 cores): %s\n",
    l / p, minutes, c, minutes * c / 15, minutes * c / 15 <= 20 ? "met" : "not met" }'
awk -v p="$players" -v l="$levels" -v r="$one_level_rate" -v c="$cores" 'BEGIN {
  minutes = 1000000 * l / p / (r * c) / 60
  printf "  at the 1-process rate times %d cores (a machine to itself): %.0f minutes; times 15 cores: %.0f\n", c, minutes, minutes * c / 15 }'

echo "memory: coordinator peak $small_mb MB for $((players / 10)) players, $mb MB for $players players"
measure "$game" --headless --levels 30 --seed 1 --data-dir :memory: >/dev/null 2>&1
echo "memory: one player's game of 30 levels, alone in a process: peak $mb MB (a player's process is a fork sharing the loaded content)"
# The floor: a level's frames at the cost of the playing-frame benchmark.
if [ -x "$frame_bench" ]; then
  ns=$("$frame_bench" --benchmark_filter='^BM_GameScenePlaying$' --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_GameScenePlaying/ { print $3 }')
  "$game" --headless --levels 100 --seed 1 --data-dir "$work/floor" >"$work/floor.txt" 2>/dev/null
  seconds=$(awk '/LEVEL_COMPLETE|LEVEL_FAIL/ { t = $1 } END { print t }' "$work/floor.txt")
  awk -v ns="$ns" -v t="$seconds" -v r="$one_level_rate" 'BEGIN {
    frames = t * 60 / 100
    floor = 1e9 / (ns * frames)
    printf "frames floor: %.0f frames a level at %.0f ns a playing frame = %.0f levels/s in one process; the simulator plays %.0f (%.0f%% of it)\n",
      frames, ns, floor, r, 100 * r / floor }'
fi

echo "== merge of a million players' shards"
python3 bench/simulate/million_shards.py "$work/shards" 1000000 60
measure "$sim" merge "$work"/shards/shard-* --out "$work/million"
awk -v s="$secs" -v m="$mb" 'BEGIN {
  printf "merge of 60 shards of 1,000,000 players: %s s, peak %d MB (goal: under 5 s and 100 MB): %s\n", s, m, s < 5 && m < 100 ? "met" : "not met" }'

# ---- The report: its own script (bench/report_balance.sh) ----
bench/report_balance.sh "$build"

#!/usr/bin/env bash
# The shards check: a population played as SHARDS shards (GNU parallel, one
# player process each, JOBS at a time) and merged must be byte for byte the
# files of one run of it. The full check is 100,000 players in 60 shards;
# the default is a population small enough for a quick look.
# Usage: bench/simulate_shards.sh [PLAYERS [SHARDS [BUILD_DIR]]]
#   PLAYERS default 6000, SHARDS default 60; JOBS (environment) default 6.
set -euo pipefail
cd "$(dirname "$0")/.."
players=${1:-6000}
shards=${2:-60}
build=${3:-build/release}
jobs=${JOBS:-6}
sim=$(realpath "$build/app/sim/quizduel-sim")
command -v parallel >/dev/null || { echo "needs GNU parallel (scripts/setup.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
population=(--players "$players" --levels-max 30 --accuracy 0.75,0.1 --quit-after-fails 3 --seed 1 --quiet)

start=$(date +%s)
"$sim" "${population[@]}" --jobs "$jobs" --out "$work/whole"
whole=$(($(date +%s) - start))
start=$(date +%s)
seq 0 $((shards - 1)) | parallel -j "$jobs" "$sim" "${population[@]}" --jobs 1 \
  --shard {}/"$shards" --out "$work/shard-{}"
"$sim" merge "$work"/shard-* --out "$work/merged"
sharded=$(($(date +%s) - start))
for f in players.csv levels.csv money_histograms.csv reach_histograms.csv level_totals.csv \
  cards.csv run.json; do
  cmp "$work/whole/$f" "$work/merged/$f"
done
echo "ok: $players players in $shards shards merged equal one run byte for byte" \
  "(one run ${whole} s, shards and merge ${sharded} s, $jobs processes)"

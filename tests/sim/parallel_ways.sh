#!/usr/bin/env bash
# The README's first two ways of running a population in shards, with GNU
# parallel on this machine and through --sshlogin (":" is this machine,
# without ssh), each merged and compared byte for byte with one run.
# Skips (77) without GNU parallel. Usage: parallel_ways.sh SIM
set -euo pipefail
sim=$1
command -v parallel >/dev/null || { echo "skipped: needs GNU parallel (scripts/setup.sh)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
population=(--players 120 --levels-max 6 --seed 4)

"$sim" "${population[@]}" --quiet --out "$work/whole"

parallel -j 4 "$sim" "${population[@]}" --jobs 1 --quiet --shard {}/6 --out "$work/local/shard-{}" \
  ::: 0 1 2 3 4 5
"$sim" merge "$work"/local/shard-* --out "$work/local/merged"

mkdir -p "$work/remote"
parallel --sshlogin 2/: --workdir "$work/remote" \
  "$sim" "${population[@]}" --jobs 1 --quiet --shard {}/5 --out shard-{} ::: 0 1 2 3 4
"$sim" merge "$work"/remote/shard-* --out "$work/remote/merged"

for way in local remote; do
  for f in players.csv levels.csv money_histograms.csv reach_histograms.csv level_totals.csv cards.csv run.json; do
    cmp "$work/whole/$f" "$work/$way/merged/$f"
  done
  echo "ok $way: shards merged equal one run"
done

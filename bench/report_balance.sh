#!/usr/bin/env bash
# The balance report's figures: the time and peak memory of `quizduel-report`
# for a million players' simulation output (one run, and a compare of six),
# and for 100 MB of analytics lines of real play. bench/balance.sh calls it;
# it runs on its own too.
# Usage: bench/report_balance.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
report=$build/app/report/quizduel-report
game=$build/app/game/quizduel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source bench/support/measure.sh
verdict() {
  awk -v what="$1" -v s="$secs" -v m="$mb" 'BEGIN {
    printf "%s: %s s, peak %d MB (goal: under 5 s and 100 MB): %s\n", what, s, m, s < 5 && m < 100 ? "met" : "not met" }'
}

echo "== report of a million players"
# Six simulation outputs of a million players each, as the simulator writes
# them (the report reads levels.csv, cards.csv and run.json; players.csv is
# not needed for it).
python3 - "$work" <<'PY'
import json, os, sys
root = sys.argv[1]
players, levels, cards = 1_000_000, 30, 40
for run in range(6):
    d = os.path.join(root, f"run-{run}")
    os.makedirs(d)
    with open(os.path.join(d, "levels.csv"), "w") as f:
        f.write("level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
                "gave_up,seconds_mean,minutes_to_reach_median,coins_won_mean,coins_lost_mean,broke_share\n")
        reached = players
        for level in range(1, levels + 1):
            wins = reached * (93 - run) // 100
            fails = reached * (7 + run) // 100
            f.write(f"{level},{reached},{wins + fails},{wins},{fails},{wins / (wins + fails):.4f},150.00,"
                    f"120,150,180,{reached // 80},41.500,{0.7 * (level - 1):.2f},12.5000,3.2500,0.010000\n")
            reached -= reached // 80
    with open(os.path.join(d, "cards.csv"), "w") as f:
        f.write("level,question,picture,answer,shown,missed,miss_rate\n")
        for level in range(1, levels + 1):
            for card in range(cards):
                shown, missed = 100_000 + card, 1000 * (card % 17)
                f.write(f"{level},\"Question {card}, long enough?\",emoji:{card},{'yes' if card % 2 else 'no'},"
                        f"{shown},{missed},{missed / shown:.6f}\n")
    with open(os.path.join(d, "run.json"), "w") as f:
        json.dump({"format": "quizduel-sim 1", "players": players, "levels_max": levels, "accuracy_mean": 0.75,
                   "accuracy_sd": 0.1, "quit_after_fails": 3, "seed": 1, "shards": ["0/1"],
                   "players_done": players, "complete": True, "content_sha256": "0" * 64,
                   "program": "quizduel-sim bench"}, f, indent=2)
PY
measure "$report" "$work/run-0" --out "$work/one.html" --csv "$work/one.csv"
verdict "report of 1,000,000 players (30 levels, 1,200 cards)"
measure "$report" "$work"/run-* --out "$work/compare.html"
verdict "compare of 6 runs of 1,000,000 players"

echo "== report of 100 MB of analytics lines"
for seed in 1 2 3 4 5 6 7 8; do
  "$game" --headless --levels 150 --accuracy 0.7 --seed "$seed" --data-dir "$work/play/seed$seed" >/dev/null 2>&1
done
bytes=0 copies=0
while [ "$bytes" -lt 100000000 ]; do
  for seed in 1 2 3 4 5 6 7 8; do
    mkdir -p "$work/logs/p$copies-$seed"
    ln "$work/play/seed$seed/analytics.jsonl" "$work/logs/p$copies-$seed/analytics.jsonl"
    bytes=$((bytes + $(stat -c %s "$work/play/seed$seed/analytics.jsonl")))
  done
  copies=$((copies + 1))
done
measure "$report" "$work/logs" --out "$work/play.html"
awk -v b="$bytes" -v s="$secs" -v m="$mb" -v f="$((copies * 8))" 'BEGIN {
  printf "report of %.0f MB of analytics lines (%d players): %s s (%.0f MB/s), peak %d MB\n", b / 1e6, f, s, b / 1e6 / s, m }'

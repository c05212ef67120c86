#!/usr/bin/env bash
# A simulated population's report, a report of real play's analytics and a
# compare of two simulations, all opened in headless chromium. Skips (77)
# without the browser or the test driver (scripts/setup.sh --with-web
# brings both).
# Usage: report_in_browser.sh SIM REPORT GAME SOURCE_DIR
set -euo pipefail
sim=$1 report=$2 game=$3 src=$4
if ! command -v node >/dev/null || [ ! -x /usr/bin/chromium ] ||
   [ ! -d "$src/tests/web/node_modules/playwright-core" ]; then
  echo "skipped: needs node, chromium and tests/web's driver (scripts/setup.sh --with-web)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for accuracy in 0.65 0.8; do
  "$sim" --players 300 --levels-max 12 --accuracy $accuracy,0.2 --quit-after-fails 2 --seed 3 \
    --jobs 4 --quiet --out "$work/sim-$accuracy"
done
"$report" "$work/sim-0.65" --target-win-rate 0.7-0.9 --out "$work/sim.html" --csv "$work/sim.csv"
"$report" "$work/sim-0.65" "$work/sim-0.8/levels.csv" --out "$work/compare.html"

# A run in the files' newest form (time, money and cards), stopped early.
mkdir "$work/new"
{
  echo "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,gave_up,seconds_mean,minutes_to_reach_median,coins_won_mean,coins_lost_mean,broke_share"
  reached=1000
  for level in $(seq 1 12); do
    wins=$((reached * 93 / 100)) fails=$((reached * 7 / 100))
    echo "$level,$reached,$((wins + fails)),$wins,$fails,0.93,150,120,150,180,$((reached / 100)),41.5,$((level * 7 / 10)).05,12.5,3.25,0.0$((level % 10))"
    reached=$((reached - reached / 100))
  done
} >"$work/new/levels.csv"
printf '%s\n' 'level,question,picture,answer,shown,missed,miss_rate' \
  '3,"Is it red, or blue?",emoji:🍎,yes,400,120,0.3' '5,Can it fly?,emoji:🚀,yes,380,19,0.05' \
  '7,"A ""quoted"" one",emoji:🥕,no,300,60,0.2' >"$work/new/cards.csv"
printf '%s' '{"accuracy_mean":0.75,"accuracy_sd":0.1,"complete":false,"content_sha256":"'"$(printf '%064d' 0)"'","format":"quizduel-sim 1","levels_max":12,"players":2000,"players_done":1000,"program":"quizduel-sim test","quit_after_fails":3,"seed":1,"shards":["0/1"]}' >"$work/new/run.json"
"$report" "$work/new" --target-win-rate 0.9-0.95 --out "$work/new.html"
grep -q 'id="interrupted"' "$work/new.html"

# Three players of real play, one with a rolled-over log, and a torn line.
for seed in 1 2 3; do
  "$game" --headless --levels 25 --accuracy 0.7 --seed $seed --data-dir "$work/p$seed" >/dev/null 2>&1
done
head -n 40 "$work/p1/analytics.jsonl" >"$work/p1/analytics.1.jsonl"
tail -n +41 "$work/p1/analytics.jsonl" >"$work/p1/rest" && mv "$work/p1/rest" "$work/p1/analytics.jsonl"
printf '{"kind":"progr' >>"$work/p2/analytics.jsonl"
"$report" "$work"/p*/analytics*.jsonl --out "$work/play.html"
"$report" "$work/sim-0.65" --label "real play" "$work"/p*/analytics*.jsonl --out "$work/mixed.html"

node "$src/tests/report/report_page.mjs" "$work/new.html" "$work/sim.html" "$work/compare.html" "$work/play.html" \
  "$work/mixed.html"

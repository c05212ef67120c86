#!/usr/bin/env bash
# A simulated population's report and a report of real play's analytics,
# both opened in headless chromium. Skips (77) without the browser or the
# test driver (scripts/setup.sh --with-web brings both).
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

"$sim" --players 300 --levels-max 12 --accuracy 0.65,0.2 --quit-after-fails 2 --seed 3 \
  --jobs 4 --quiet --out "$work/sim"
"$report" "$work/sim/levels.csv" --out "$work/sim.html"

# Three players of real play, one with a rolled-over log, and a torn line.
for seed in 1 2 3; do
  "$game" --headless --levels 25 --accuracy 0.7 --seed $seed --data-dir "$work/p$seed" >/dev/null 2>&1
done
head -n 40 "$work/p1/analytics.jsonl" >"$work/p1/analytics.1.jsonl"
tail -n +41 "$work/p1/analytics.jsonl" >"$work/p1/rest" && mv "$work/p1/rest" "$work/p1/analytics.jsonl"
printf '{"kind":"progr' >>"$work/p2/analytics.jsonl"
"$report" "$work"/p*/analytics*.jsonl --out "$work/play.html"

node "$src/tests/web/report_test.mjs" "$work/sim.html" "$work/play.html"

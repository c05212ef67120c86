#!/bin/bash
# Merges the shards balance.sbatch wrote into OUT/merged and draws the
# report OUT/report.html (QUIZDUEL_SIM and QUIZDUEL_REPORT name the tools
# when they are not on the PATH). Submit it to run after the array:
#   sbatch --dependency=afterok:<array job id> merge.sbatch
# The merge refuses shards of different runs or overlapping shards, so a
# folder left from an older run is reported, not mixed in.
#SBATCH --job-name=quizduel-merge
#SBATCH --output=quizduel-merge-%j.log
set -euo pipefail
: "${OUT:?set OUT}"
sim=${QUIZDUEL_SIM:-quizduel-sim}
"$sim" merge "$OUT"/shard-* --out "$OUT/merged"
report=${QUIZDUEL_REPORT:-quizduel-report}
if command -v "$report" >/dev/null; then
  "$report" "$OUT/merged/levels.csv" --out "$OUT/report.html"
else
  echo "no report drawn: $report not found (set QUIZDUEL_REPORT)"
fi

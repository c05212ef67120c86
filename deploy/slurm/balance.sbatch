#!/bin/bash
# One shard of a simulated population a task of a job array:
#   OUT=/shared/balance PLAYERS=1000000 sbatch --array=0-99 balance.sbatch
# then the merge, once every task has ended well:
#   sbatch --dependency=afterok:<array job id> merge.sbatch
# Settings come through the environment (sbatch passes it on):
#   PLAYERS       the whole population (every task plays its shard of it)
#   OUT           a folder every node sees; task I writes OUT/shard-I
#   SIM_OPTIONS   further quizduel-sim options, the same for every task
#                 (--levels-max, --accuracy, --quit-after-fails, --seed)
#   QUIZDUEL_SIM  the simulator (default: quizduel-sim on the PATH)
# The shard count is the array's size; each task uses the CPUs it was given.
#SBATCH --job-name=quizduel-balance
#SBATCH --cpus-per-task=1
#SBATCH --output=quizduel-balance-%A_%a.log
set -euo pipefail
: "${PLAYERS:?set PLAYERS}" "${OUT:?set OUT}" "${SLURM_ARRAY_TASK_ID:?submit with --array}"
# shellcheck disable=SC2086  # SIM_OPTIONS is a list of options
exec "${QUIZDUEL_SIM:-quizduel-sim}" --players "$PLAYERS" \
  --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --quiet --out "$OUT/shard-$SLURM_ARRAY_TASK_ID" ${SIM_OPTIONS:-}

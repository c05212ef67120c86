#!/usr/bin/env bash
# Starts a private one-node Slurm on this machine (its own munged, a
# generated slurm.conf, every file in a temporary folder), runs the
# committed array job deploy/slurm/balance.sbatch and its dependent merge
# job, checks that the merged files equal one quizduel-sim run byte for
# byte, and stops the daemons it started. Needs root and no other Slurm
# running; otherwise it says why and skips (exit 0).
# Usage: bench/slurm_local.sh [PLAYERS [SHARDS [SIM]]]
#   PLAYERS  population (default 400), SHARDS array size (default 8),
#   SIM      quizduel-sim (default build/release/app/sim/quizduel-sim)
set -euo pipefail
cd "$(dirname "$0")/.."
players=${1:-400}
shards=${2:-8}
sim=$(realpath "${3:-build/release/app/sim/quizduel-sim}")
options="--levels-max 10 --seed 21"

skip() { echo "slurm_local: skipped: $*"; exit 0; }
[ "$(id -u)" -eq 0 ] || skip "needs root (the daemons run as root here)"
for tool in munged mungekey slurmctld slurmd sbatch squeue scontrol sinfo; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh --with-slurm)"
done
{ pgrep -x slurmctld || pgrep -x slurmd; } >/dev/null && skip "a Slurm daemon is already running here"
[ -x "$sim" ] || { echo "slurm_local: $sim not built" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"  # munged refuses a socket folder others cannot enter
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT
started=$(date +%s.%N)

# A free TCP port of the loopback, for each daemon.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/out" "$work/log"
mungekey --create --keyfile "$work/munge/munge.key"
munged --socket "$work/munge/socket" --key-file "$work/munge/munge.key" \
  --pid-file "$work/munge/pid" --log-file "$work/log/munged.log" --seed-file "$work/munge/seed"
for _ in $(seq 50); do [ -s "$work/munge/pid" ] && break; sleep 0.1; done
pids+=("$(cat "$work/munge/pid")")

node=$(hostname -s)
cat >"$work/slurm.conf" <<CONF
ClusterName=quizduel-local
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
SchedulerParameters=batch_sched_delay=0,sched_min_interval=0
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=local Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$work/slurm.conf"
slurmctld
for _ in $(seq 50); do [ -s "$work/slurmctld.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$work/slurmctld.pid")")
slurmd
for _ in $(seq 50); do [ -s "$work/slurmd.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$work/slurmd.pid")")

fail() {
  echo "slurm_local: $*" >&2
  tail -n 20 "$work"/log/*.log "$work"/out/*.log 2>/dev/null >&2 || true
  exit 1
}
for _ in $(seq 100); do
  case "$(sinfo -h -o %T 2>/dev/null)" in idle*) break ;; esac
  sleep 0.1
done
[[ "$(sinfo -h -o %T)" == idle* ]] || fail "the node did not come up"
up=$(date +%s.%N)

# The README's third way, as committed.
export PLAYERS=$players OUT=$work/out QUIZDUEL_SIM=$sim SIM_OPTIONS=$options
export QUIZDUEL_REPORT=$(dirname "$sim")/../report/quizduel-report
array=$(sbatch --parsable --chdir "$work/out" --array=0-$((shards - 1)) deploy/slurm/balance.sbatch)
merge=$(sbatch --parsable --chdir "$work/out" --dependency=afterok:"$array" deploy/slurm/merge.sbatch)
# squeue answers at once; sbatch --wait would poll at 2, 10 and 42 s.
for _ in $(seq 3000); do
  [ -z "$(squeue -h -j "$array,$merge" 2>/dev/null)" ] && break
  sleep 0.1
done
state=$(scontrol show job "$merge" | grep -o 'JobState=[A-Z]*' | head -1)
[ "$state" = JobState=COMPLETED ] || fail "the merge job ended as $state"
done_at=$(date +%s.%N)

# shellcheck disable=SC2086
"$sim" --players "$players" $options --quiet --out "$work/whole"
for f in players.csv levels.csv money_histograms.csv reach_histograms.csv level_totals.csv cards.csv run.json; do
  cmp -s "$work/whole/$f" "$work/out/merged/$f" || fail "merged $f differs from one run's"
done
[ -s "$work/out/report.html" ] || fail "the merge job drew no report"
awk -v p="$players" -v s="$shards" -v a="$started" -v u="$up" -v d="$done_at" -v e="$(date +%s.%N)" \
  'BEGIN { printf "slurm_local: %d players in %d array tasks and a merge on a one-node Slurm equal one run byte for byte (daemons up in %.1f s, jobs %.1f s, %.1f s in all)\n", p, s, u - a, d - u, e - a }'

#!/usr/bin/env bash
# Plays scenario scripts one after the other on one fresh data folder with
# the built game, headless. Usage:
#   run_scenario.sh GAME SEED [--development] [--fails-with TEXT] SCRIPT...
# With --development the scripts play the development build (its gear and
# settings); without it the released game. With --fails-with, the last script
# must fail and its failure line must contain TEXT; every other script must pass.
set -euo pipefail
game=$1 seed=$2
shift 2
build=()
if [[ ${1:-} == --development ]]; then
  build=(--development)
  shift
fi
fails_with=""
if [[ ${1:-} == --fails-with ]]; then
  fails_with=$2
  shift 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
count=$#
i=0
for script in "$@"; do
  i=$((i + 1))
  if [[ -n $fails_with && $i -eq $count ]]; then
    # A failed script leaves its trace beside it: played from a copy, so the
    # trace lands in the scratch folder, not among the sources.
    cp "$script" "$data/"
    script=$data/$(basename "$script")
    if out=$("$game" --headless "${build[@]}" --seed "$seed" --data-dir "$data" --script "$script" 2>&1); then
      echo "$script passed but was meant to fail with: $fails_with" >&2
      exit 1
    fi
    last=$(printf '%s\n' "$out" | tail -n 1)
    echo "$last"
    [[ $last == *"$fails_with"* ]] || { echo "the failure line lacks: $fails_with" >&2; exit 1; }
  else
    "$game" --headless "${build[@]}" --seed "$seed" --data-dir "$data" --script "$script"
  fi
done

#!/usr/bin/env bash
# Plays one screen's script headless at one screen size on a fresh data
# folder, as its committed pictures were made. Usage:
#   run_screen.sh GAME SIZE SCRIPT [--update-screenshots]
# A fixed seed and device memory (so the same quality tier and render scale
# on every machine). A failure leaves the trace and the actual and difference
# pictures in the scratch folder named on standard error.
set -euo pipefail
game=$1 size=$2 script=$3
shift 3
data=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
name=$(basename "$script" .scenario)
if "$game" --headless --seed 7 --device-memory-mb 8192 --window-size "$size" --data-dir "$data" \
    --trace "$out/$name.$size.trace.html" "$@" --script "$script"; then
  rm -rf "$out"
else
  echo "the trace and pictures of $name at $size: $out" >&2
  exit 1
fi

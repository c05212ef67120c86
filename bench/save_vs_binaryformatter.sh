#!/usr/bin/env bash
# Times saving and loading one graph in memory with our stream code and with
# .NET's BinaryFormatter (Mono) in the same run, and prints how many times
# faster ours is:
#   save ratio: X    (BinaryFormatter's time per save over ours)
#   load ratio: Y
# Usage: bench/save_vs_binaryformatter.sh [ITERATIONS for the C# loop, default 20000]
# With QUIZ_BENCH_SAVE set to a built bench_save, that one is used instead of
# building the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
iterations="${1:-20000}"

scripts/setup.sh --with-mono
bench="${QUIZ_BENCH_SAVE:-}"
if [ -z "$bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target bench_save >/dev/null
  bench=build/release/bench/save/bench_save
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bench" --describe "$work/graph.txt"
mcs -nologo -out:"$work/QuizDuel.exe" tests/persistence_compat/SaveCompat.cs
mono "$work/QuizDuel.exe" bench "$iterations" "$work/graph.txt" >"$work/theirs.txt"
"$bench" --benchmark_format=csv --benchmark_min_time=1 2>/dev/null >"$work/ours.csv"

# CSV columns: name,iterations,real_time,cpu_time,time_unit,...; our times are in ns.
ours() { awk -F, -v name="\"$1\"" '$1 == name { print $3 }' "$work/ours.csv"; }
theirs() { awk -v key="$1" '$1 == key { print $2 }' "$work/theirs.txt"; }

ours_save="$(ours BM_SaveGameData)"
ours_load="$(ours BM_LoadGameData)"
theirs_save="$(theirs save_ns)"
theirs_load="$(theirs load_ns)"
echo "ours: save ${ours_save} ns, load ${ours_load} ns; BinaryFormatter: save ${theirs_save} ns, load ${theirs_load} ns"
awk -v t="$theirs_save" -v o="$ours_save" 'BEGIN { printf "save ratio: %.1f\n", t / o }'
awk -v t="$theirs_load" -v o="$ours_load" 'BEGIN { printf "load ratio: %.1f\n", t / o }'

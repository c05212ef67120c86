#!/usr/bin/env bash
# Every benchmark program speaks the benchmark library's formats: JSON or CSV
# on standard output with --benchmark_format (its own lines then go to
# standard error), and a JSON file with --benchmark_out. One short benchmark
# of each program is run.
#   report_formats_test.sh PROGRAM FILTER [PROGRAM FILTER]...
set -uo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
while [ $# -ge 2 ]; do
  program=$1 filter=$2
  shift 2
  name=$(basename "$program")
  run=("$program" "--benchmark_filter=$filter" --benchmark_min_time=0.001)
  if ! "${run[@]}" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys; d = json.load(sys.stdin); assert d["benchmarks"], "none"'; then
    echo "$name: --benchmark_format=json is not one JSON document with benchmarks" >&2
    failures=$((failures + 1))
  fi
  header=$("${run[@]}" --benchmark_format=csv 2>/dev/null | head -n 1)
  if [[ $header != name,iterations,* ]]; then
    echo "$name: --benchmark_format=csv starts with: $header" >&2
    failures=$((failures + 1))
  fi
  if ! "${run[@]}" "--benchmark_out=$out/$name.json" --benchmark_out_format=json >/dev/null 2>&1 ||
    ! python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["benchmarks"]' \
      "$out/$name.json"; then
    echo "$name: --benchmark_out wrote no JSON report" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

#!/usr/bin/env bash
# Fuzzes the save file reader with libFuzzer for SECONDS seconds (default 60).
# The seed corpus is copied to a scratch folder, so the repository is not
# written; inputs that crash are kept in build/fuzz/save-findings/ and shown
# in hex. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/setup.sh --with-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_save

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp fuzz/save/corpus/* "$scratch/"
findings=build/fuzz/save-findings
mkdir -p "$findings"

status=0
build/fuzz/fuzz/save/fuzz_save "$scratch" -dict=fuzz/save/save.dict \
  -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$findings/" || status=$?

if [ "$status" -ne 0 ]; then
  echo "fuzz_save found a failing input (exit $status):" >&2
  for f in "$findings"/*; do
    [ -f "$f" ] || continue
    echo "== $f" >&2
    od -An -tx1 -v "$f" >&2
  done
fi
exit "$status"

#!/usr/bin/env bash
# Fuzzes, with libFuzzer, the save file reader and the content loader (every
# text read or refused with a content error), SECONDS seconds each (default 60). Each seed
# corpus is copied to a scratch folder, so the repository is not written;
# inputs that fail are kept in build/fuzz/NAME-findings/ and shown in hex.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/setup.sh --with-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_save fuzz_content_json

status=0
# fuzz NAME [LIBFUZZER OPTION ...]: runs fuzz/NAME's target on its corpus.
fuzz() {
  local name=$1 scratch findings=build/fuzz/$1-findings run=0
  shift
  scratch="$(mktemp -d)"
  cp "fuzz/$name/corpus/"* "$scratch/"
  mkdir -p "$findings"
  "build/fuzz/fuzz/$name/fuzz_$name" "$scratch" "$@" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/" || run=$?
  rm -rf "$scratch"
  if [ "$run" -ne 0 ]; then
    status=$run
    echo "fuzz_$name found a failing input (exit $run):" >&2
    for f in "$findings"/*; do
      [ -f "$f" ] || continue
      echo "== $f" >&2
      od -An -tx1 -v "$f" >&2
    done
  fi
}
fuzz save -dict=fuzz/save/save.dict
fuzz content_json -dict=fuzz/content_json/json.dict
exit "$status"

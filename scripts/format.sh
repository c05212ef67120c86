#!/usr/bin/env bash
# Formats every C++ file the repository tracks with the project's .clang-format.
# Usage: scripts/format.sh [--check]   (--check changes nothing and fails on any drift)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
if [ "${1:-}" = "--check" ]; then
  mode=(--dry-run -Werror)
elif [ $# -gt 0 ]; then
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
fi
formatter=${CLANG_FORMAT:-clang-format}
git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 -r "$formatter" "${mode[@]}"

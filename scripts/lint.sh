#!/usr/bin/env bash
# Lint: clang-tidy with the project's .clang-tidy over every C++ source the
# release build compiles (the browser's and the fuzzers' sources build with
# other toolchains and are left to their own builds). Fails on any finding.
# Usage: scripts/lint.sh [FILE...]   (default: the whole tree)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/lint
cmake --preset release -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' | grep -v -e '^app/web/' -e '^fuzz/')
fi
# The compile flags are GCC's; clang-tidy's clang does not know all of them.
run-clang-tidy -quiet -p "$build" -j "${JOBS:-$(nproc)}" \
  -extra-arg=-Wno-unknown-warning-option "${files[@]/#/$PWD/}" >"$build/lint.log" 2>&1 || true
if grep -a -E "(warning|error):" "$build/lint.log" | sed -e 's/\x1b\[[0-9;]*m//g' -e "s|$PWD/||" | sort -u | grep .; then
  echo "lint: findings above (whole log: $build/lint.log)" >&2
  exit 1
fi
echo "lint: no findings"

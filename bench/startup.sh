#!/usr/bin/env bash
# Start-up figures: process start to the first frame headless, and to the
# first frame drawn in the window on a virtual display (xvfb-run).
#   bench/startup.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench=$build/bench/startup/bench_first_frame
"$bench" --benchmark_filter=Headless
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --benchmark_filter=Window
else
  echo "xvfb-run is not installed: no window figure" >&2
fi

#!/usr/bin/env bash
# Start-up figures, in one run: the whole headless process (start, boot
# scene, game scene and its first frame, end) as a ratio to C++'s hello world
# built with the same flags, and the game's resident memory at that frame;
# then process start to the first frame headless, and to the first frame
# drawn in the window on a virtual display (xvfb-run).
#   bench/startup.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
"$build/bench/startup/bench_startup"
bench=$build/bench/startup/bench_first_frame
"$bench" --benchmark_filter=Headless
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --benchmark_filter=Window
else
  echo "xvfb-run is not installed: no window figure" >&2
fi

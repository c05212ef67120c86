#!/usr/bin/env bash
# The tile tool's peak memory over a fetch of the largest sheet it accepts
# (1,000 x 1,000 cells from a local stand-in of the spreadsheet service);
# fails above the limit (50 MB unless given).
#   bench/tiles_memory.sh [BUILD_DIR] [LIMIT_MB]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
"$build/bench/tiles/bench_tiles_fetch_memory" "$build/app/tiles/quizduel-tiles" "${2:-50}"

#!/usr/bin/env bash
# Figures of the web build: the compressed size of what a browser downloads
# (target: WebAssembly and scripts under 1.5 MB together), the time from
# page load to the first frame in headless chromium (target: under 1 s) and
# the time per frame while a level is played.
# Usage: bench/web/figures.sh [--loads N]
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/web.sh --build-only >/dev/null
site=build/web/site

total=0
for f in quizduel.wasm quizduel.js main.js painter.js sw.js index.html manifest.webmanifest; do
  raw=$(stat -c %s "$site/$f")
  packed=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + packed))
  printf '  %-22s %9d bytes, gzip -9 %9d bytes\n' "$f" "$raw" "$packed"
done
printf 'figure: compressed download (gzip -9), all files: %d bytes (%.2f MB; target under 1.5 MB)\n' \
  "$total" "$(echo "$total / 1048576" | bc -l)"

node bench/web/figures.mjs --site "$site" "$@"

#!/usr/bin/env bash
# Figures of the web build: the compressed size of what a browser downloads
# (target: under 1.5 MB, gzip -9), the time from page load to the first
# frame in headless chromium beside the first frame of C++'s hello world
# compiled to WebAssembly with the same flags and loaded the same way in the
# same chromium (target: at most 2 times the hello's), the time to the
# game scene's first frame (the main menu, after the boot scene's splash)
# beside the same hello, and the time per frame while a level is played.
# Usage: bench/web/figures.sh [--loads N]
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/web.sh --build-only >/dev/null
site=build/web/site

total=0
# (index.html holds the page's scripts; icon-192.png is its tab's icon.)
for f in quizduel.wasm quizduel.js sw.js index.html manifest.webmanifest icon.svg icon-192.png; do
  raw=$(stat -c %s "$site/$f")
  packed=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + packed))
  printf '  %-22s %9d bytes, gzip -9 %9d bytes\n' "$f" "$raw" "$packed"
done
verdict=$(awk -v t="$total" 'BEGIN { print (t < 1.5 * 1048576) ? "met" : "missed" }')
printf 'figure: compressed download (gzip -9), all files: %d bytes (%.2f MB; target under 1.5 MB: %s)\n' \
  "$total" "$(echo "$total / 1048576" | bc -l)" "$verdict"

# The hello world, with the compile and link flags the game's build uses.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
hello=build/web/hello
mkdir -p "$hello"
em++ -std=c++20 -O3 -DNDEBUG -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
  bench/web/hello/hello_world.cpp -o "$hello/hello.js"
cp bench/web/hello/index.html "$hello/index.html"
printf '  hello world: hello.wasm %d bytes, hello.js %d bytes\n' \
  "$(stat -c %s "$hello/hello.wasm")" "$(stat -c %s "$hello/hello.js")"

node bench/web/figures.mjs --site "$site" --hello "$hello" "$@"

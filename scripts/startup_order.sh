#!/usr/bin/env bash
# Writes app/game/startup_order.txt: the functions a headless start of the
# game runs (a start with its data folder in memory and one on disk, to its
# second frame), one symbol a line. The game's link lays these out side by
# side (app/game/CMakeLists.txt), so that a start maps the few hundred kB of
# code it runs rather than nearly all of the program. Run it again after
# large changes to what the start does; a stale list only costs speed.
# Needs valgrind (callgrind) and a release build.
#   scripts/startup_order.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game=$build/app/game/quizduel
command -v valgrind >/dev/null || { echo "startup_order.sh needs valgrind" >&2; exit 2; }
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
for folder in :memory: "$work/data" "$work/data"; do  # the disk twice: without and with a save
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run.%p" \
    "$game" --headless --frames 2 --seed 7 --data-dir "$folder" --content content \
    >/dev/null 2>&1
done
# Every function named in the runs that the program defines, sorted: the
# layout only needs them together, and a list written again then differs
# only where the start does.
nm --defined-only "$game" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$work/defined"
cat "$work"/run.* |
  sed -n 's/^c\{0,1\}fn=([0-9]*) \(.*\)$/\1/p' |
  LC_ALL=C sort -u |
  grep -F -x -f "$work/defined" >app/game/startup_order.txt
echo "app/game/startup_order.txt: $(wc -l <app/game/startup_order.txt) functions"

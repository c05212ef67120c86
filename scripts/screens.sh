#!/usr/bin/env bash
# Takes the screenshots in docs/screens: the main menu, the player settings
# panel, the tutorial and a result screen, each at a phone's 390x844 and a
# laptop's 1280x720, with the released game in a window on a virtual display.
# Usage: scripts/screens.sh [OUT_DIR]   (default docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screens}
game=build/release/app/game/quizduel
[ -x "$game" ] || { echo "Build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh --with-xvfb)" >&2; exit 2; }
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# shot NAME SIZE FRAMES [SCRIPT]: a fresh data folder each time, a fixed seed.
shot() {
  local name=$1 size=$2 frames=$3 script=${4:-}
  rm -rf "${data:?}"/*
  local args=(--window-size "$size" --seed 7 --data-dir "$data" --device-memory-mb 8192
              --screenshot "$out/$name-$size.png" --screenshot-after "$frames")
  [ -n "$script" ] && args+=(--script "docs/screens/$script")
  xvfb-run -a -s "-screen 0 1600x1200x24" "$game" "${args[@]}" >/dev/null 2>&1 || true
  [ -s "$out/$name-$size.png" ] || { echo "no screenshot for $name at $size" >&2; exit 1; }
  echo "$out/$name-$size.png"
}

for size in 390x844 1280x720; do
  shot main-menu "$size" 60
  shot player-settings "$size" 90 panel.scenario
  shot tutorial "$size" 480 tutorial.scenario
  shot result "$size" 1800 result.scenario
done

#!/usr/bin/env bash
# Takes the screenshots in docs/screens: every screen a player meets (the
# main menu, the player settings, the category step, the bet, the tutorial,
# play, a won and a lost level), each on a phone held upright (390x844) and
# turned (844x390) and in a laptop's window (1280x720), with the released
# game in a window on a virtual display. The three sizes run side by side.
# Usage: scripts/screens.sh [OUT_DIR]   (default docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screens}
game=build/release/app/game/quizduel
[ -x "$game" ] || { echo "Build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh --with-xvfb)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME SIZE FRAMES [SCRIPT]: a fresh data folder each time, a fixed seed.
shot() {
  local name=$1 size=$2 frames=$3 script=${4:-}
  local data=$work/$size
  rm -rf "$data" && mkdir -p "$data"
  rm -f "$out/$name-$size.png"  # a failed run must not leave the old picture standing
  local args=(--window-size "$size" --seed 7 --data-dir "$data" --device-memory-mb 8192
              --screenshot "$out/$name-$size.png" --screenshot-after "$frames")
  [ -n "$script" ] && args+=(--script "docs/screens/$script")
  xvfb-run -a -s "-screen 0 1600x1200x24" "$game" "${args[@]}" >/dev/null 2>&1 || true
  [ -s "$out/$name-$size.png" ] || { echo "no screenshot for $name at $size" >&2; exit 1; }
  echo "$out/$name-$size.png"
}

shots() {
  local size=$1
  shot main-menu "$size" 60
  shot player-settings "$size" 90 panel.scenario
  shot category "$size" 120 category.scenario
  shot betting "$size" 240 betting.scenario
  shot tutorial "$size" 480 tutorial.scenario
  shot playing "$size" 900 playing.scenario
  shot result "$size" 1800 result.scenario
  shot fail "$size" 1800 fail.scenario
}

pids=()
for size in 390x844 844x390 1280x720; do
  shots "$size" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"

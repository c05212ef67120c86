#!/usr/bin/env bash
# Pictures of the game screen on five screen shapes (two phones of 9:16 and
# taller, a tall phone, a 3:4 tablet and a landscape window) for
# docs/screens/, taken by the window on a virtual display.
# Usage: scripts/screen_sizes.sh [WINDOW_PROGRAM]   (after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/game/quizduel-window}
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (scripts/setup.sh --with-xvfb)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 360x640 390x844 412x915 768x1024 1280x720; do
  # About 15 s of play at the game's 60 frames a second: the script's two
  # answers are in and the picture stands still.
  xvfb-run -a -s "-screen 0 1600x1200x24" "$game" --window-size "$size" --seed 7 \
    --data-dir "$work/$size" --script docs/screens/playing.scenario \
    --screenshot "docs/screens/playing-$size.png" --screenshot-after 900 >/dev/null 2>&1 || true
  [ -s "docs/screens/playing-$size.png" ] || { echo "no picture for $size" >&2; exit 1; }
  echo "docs/screens/playing-$size.png"
done

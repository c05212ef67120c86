#!/usr/bin/env bash
# Writes again every picture of the screen scripts beside them, at every
# size they are checked at, from the built game: after a change of the
# layout, run it, look at what changed (git diff --stat, an image viewer),
# and commit the pictures. Usage:
#   tests/scenarios/screens/update_screenshots.sh [GAME]   (default build/release/app/game/quizduel)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../../build/release/app/game/quizduel}
[ -x "$game" ] || { echo "Build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
for script in "$here"/*.scenario; do
  for size in 390x844 1280x720; do
    "$here/run_screen.sh" "$game" "$size" "$script" --update-screenshots 2>&1 |
      grep -E "^screenshot .* written|scenario passed|:[0-9]+: " || true
  done
done

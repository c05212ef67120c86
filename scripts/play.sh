#!/usr/bin/env bash
# Sets up, builds and plays the game: in a window when a display is there,
# headless otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quizduel
exec build/release/app/game/quizduel "$@"

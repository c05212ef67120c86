#!/usr/bin/env bash
# A content writer's edit reaches the running window (--watch): a broken
# questions.json shows the error banner and keeps the game playing, and the
# mended file, with level 1's question reworded, clears the banner and deals
# level 1 with the new question. Without xvfb-run it says so and CTest
# skips it.
# Usage: window_watch_test.sh WINDOW_GAME CONTENT_DIR
set -uo pipefail
game=$1
source "$(dirname "$0")/window_prelude.sh"

mkdir -p "$work/content"
cp "$2"/*.json "$work/content/"
cp -r "$2/LevelScriptable" "$work/content/"
questions="$work/content/questions.json"
cp "$questions" "$work/questions.good"

cat >"$work/watch.scenario" <<'SCRIPT'
expect state MAIN_MENU
timeout 30
expect log "content not reloaded"
expect label "CONTENT ERROR"
expect log "content reloaded from"
expect no-label "CONTENT ERROR"
timeout 10
click "PLAY"
click "BET!"
expect state PLAYING
expect label "Is it a NEW fruit?"
SCRIPT

# wait_for TEXT: up to 30 s for the game's output to hold TEXT.
wait_for() {
  for _ in $(seq 300); do
    grep -qF "$1" "$work/game.log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --watch --seed 7 --data-dir "$work/data" \
  --content "$work/content" --script "$work/watch.scenario" >"$work/game.log" 2>&1 &
pid=$!
failures=0
# The quality tier is printed once the game is up (and watching).
if wait_for "quality:"; then
  sleep 0.5
  printf '{"questions": [' >"$questions"
  if wait_for "content not reloaded"; then
    # Written beside and renamed into place, as editors save.
    sed 's/"Is it a fruit?"/"Is it a NEW fruit?"/' "$work/questions.good" >"$work/questions.new"
    mv "$work/questions.new" "$questions"
  else
    echo "the broken questions.json was not reported" >&2
    failures=1
  fi
else
  echo "the game did not start" >&2
  failures=1
fi
wait "$pid"
code=$?
if [[ $code -ne 0 ]] || ! grep -q "scenario passed" "$work/game.log"; then
  echo "the window game ended with $code:" >&2
  tail -n 8 "$work/game.log" >&2
  failures=1
fi
exit $failures

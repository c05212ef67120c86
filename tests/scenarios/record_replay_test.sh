#!/usr/bin/env bash
# A session in the window, recorded with --record on a virtual display, replays
# headless to the same end: the recording's own closing checks (state, level,
# money) must pass. The session is played by a scenario script, so its input
# reaches the game as a player's would, through the window's frame.
# Without xvfb-run it says so and passes (CTest skips it).
# Usage: record_replay_test.sh GAME WINDOW_GAME SCRIPT
set -uo pipefail
game=$1 window=$2 script=$3
source "$(dirname "$0")/window_prelude.sh"
recording=$work/recorded.scenario
# A link planted at the recording's name is replaced, not followed.
echo "keep me" >"$work/victim"
ln -s "$work/victim" "$recording"

if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$window" --seed 7 --data-dir "$work/window" \
    --script "$script" --record "$recording" >"$work/window.log" 2>&1; then
  echo "the recorded session failed:" >&2
  tail -n 5 "$work/window.log" >&2
  exit 1
fi
if [[ -L $recording || $(cat "$work/victim") != "keep me" ]]; then
  echo "the recording went through the link planted at its name" >&2
  exit 1
fi
for line in '^expect state MAIN_MENU$' '^press ' '^move ' '^release ' '^wait ' '^expect state [A-Z_]*$' \
    '^expect level [0-9]*$' '^expect money [0-9]*$'; do
  grep -q "$line" "$recording" || { echo "the recording lacks a line like $line" >&2; exit 1; }
done
if ! out=$("$game" --headless --seed 7 --data-dir "$work/replay" --script "$recording" 2>&1); then
  echo "the replay did not reach the recorded end:" >&2
  printf '%s\n' "$out" | tail -n 1 >&2
  exit 1
fi
printf '%s\n' "$out" | tail -n 1
tail -n 3 "$recording"

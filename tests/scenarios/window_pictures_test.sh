#!/usr/bin/env bash
# The window and the headless game paint the same picture: at the same frame
# and size their screenshots differ in at most 1 % of pixels (the window's
# renderer on a virtual display, the headless one SDL's software renderer with
# no display at all). And the window writes a trace of a script as headless
# runs do. Without xvfb-run it says so and CTest skips it.
# Usage: window_pictures_test.sh GAME WINDOW_GAME PICTURE_DIFF SCREENS_DIR
set -uo pipefail
game=$1 window=$2 diff=$3 screens=$4
source "$(dirname "$0")/window_prelude.sh"
failures=0
for size in 390x844 1280x720; do
  common=(--seed 7 --device-memory-mb 8192 --window-size "$size" --screenshot-after 60)
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless "${common[@]}" --data-dir "$work/h-$size" \
    --screenshot "$work/headless-$size.png" >/dev/null 2>&1
  xvfb-run -a -s "-screen 0 1600x1200x24" "$window" "${common[@]}" --data-dir "$work/w-$size" \
    --screenshot "$work/window-$size.png" >/dev/null 2>&1
  if ! line=$("$diff" "$work/window-$size.png" "$work/headless-$size.png" "$work/diff-$size.png"); then
    echo "$size: no pair of screenshots to compare" >&2
    failures=$((failures + 1))
    continue
  fi
  echo "$size: $line"
  share=${line%% *}
  if ! awk -v s="$share" 'BEGIN { exit !(s <= 1.0) }'; then
    echo "$size: the window and the headless picture differ in more than 1 %" >&2
    failures=$((failures + 1))
  fi
done

# A script in the window, traced: every line with its pictures (vector
# drawings of the frame, as headless traces hold).
cp "$screens/menu.scenario" "$screens"/menu.*.png "$work/"
if ! xvfb-run -a -s "-screen 0 1600x1200x24" "$window" --seed 7 --device-memory-mb 8192 \
    --window-size 390x844 --data-dir "$work/w-trace" --trace "$work/window.trace.html" \
    --script "$work/menu.scenario" >"$work/out.txt" 2>&1; then
  echo "the menu script failed in the window:" >&2
  tail -n 3 "$work/out.txt" >&2
  failures=$((failures + 1))
fi
sections=$(grep -c "<section" "$work/window.trace.html" 2>/dev/null || echo 0)
pictures=$(grep -o "<svg class=\"frame\"" "$work/window.trace.html" 2>/dev/null | wc -l)
echo "window trace: $sections lines, $pictures pictures"
if [[ $sections -ne 3 || $pictures -lt 2 ]]; then
  echo "the window's trace lacks lines or pictures" >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))

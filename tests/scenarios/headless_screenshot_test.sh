#!/usr/bin/env bash
# A headless screenshot needs no display: `quizduel` links no window library,
# and the picture is painted even with DISPLAY naming an X server that does
# not exist (nothing tries to reach it), at the size asked for, with nothing
# but the picture left in its folder.
# Usage: headless_screenshot_test.sh GAME PICTURE_DIFF
set -uo pipefail
game=$1 diff=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
if ldd "$game" | grep -Ei "libSDL|libX11|libwayland"; then
  echo "quizduel itself links a window library" >&2
  failures=$((failures + 1))
fi
mkdir "$work/shots"
if ! DISPLAY=:987 WAYLAND_DISPLAY= "$game" --headless --seed 7 --data-dir :memory: \
    --window-size 412x915 --screenshot "$work/shots/menu.png" --screenshot-after 30 >"$work/out.txt" 2>&1; then
  echo "the headless screenshot failed:" >&2
  tail -n 3 "$work/out.txt" >&2
  failures=$((failures + 1))
fi
line=$("$diff" "$work/shots/menu.png" "$work/shots/menu.png" 2>&1)
echo "$line"
[[ $line == *"(412x915 and 412x915)" ]] || { echo "no 412x915 picture" >&2; failures=$((failures + 1)); }
left=$(ls "$work/shots")
[[ $left == menu.png ]] || { echo "left beside the picture: $left" >&2; failures=$((failures + 1)); }
exit $((failures > 0))

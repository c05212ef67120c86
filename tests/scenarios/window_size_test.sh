#!/usr/bin/env bash
# The window opens at the size asked for with --window-size, and its
# screenshot has that size, for phone, tablet and desktop shapes. Runs on a
# virtual display; without xvfb-run it says so and passes (CTest skips it).
# Usage: window_size_test.sh WINDOW_GAME
set -uo pipefail
game=$1
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: the window is not tried"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# png_size FILE: "WIDTHxHEIGHT" from the PNG header (big-endian words at 16 and 20).
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}

for size in 360x640 390x844 768x1024 1280x720; do
  shot=$work/$size.png
  if ! xvfb-run -a -s "-screen 0 1600x1200x24" "$game" --window-size "$size" \
      --data-dir "$work/data-$size" --screenshot "$shot" --screenshot-after 3 >/dev/null 2>&1; then
    echo "$size: the window program failed" >&2
    failures=$((failures + 1))
    continue
  fi
  got=$(png_size "$shot")
  if [[ $got != "$size" ]]; then
    echo "$size: the screenshot is $got" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

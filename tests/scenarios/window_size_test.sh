#!/usr/bin/env bash
# The window opens at the size asked for with --window-size, its screenshot
# has that size, and the game fills it: no black bar along any edge, on
# phone, tablet and landscape shapes. Runs on a virtual display; without
# xvfb-run it says so and CTest skips it.
# Usage: window_size_test.sh WINDOW_GAME
set -uo pipefail
game=$1
source "$(dirname "$0")/window_prelude.sh"
failures=0

# word FILE OFFSET: the little-endian 32-bit word at OFFSET of a BMP file.
word() {
  od -An -tu1 -j"$2" -N4 "$1" | awk '{print $1 + $2*256 + $3*65536 + $4*16777216}'
}

# pixel FILE X Y: "R G B" of the pixel at X, Y (from the top left) of a
# 32-bit BMP, whose rows run from the bottom up.
pixel() {
  local data width height
  data=$(word "$1" 10)
  width=$(word "$1" 18)
  height=$(word "$1" 22)
  od -An -tu1 -j$((data + ((height - 1 - $3) * width + $2) * 4)) -N3 "$1" |
    awk '{print $3, $2, $1}'
}

# A link planted at one screenshot's name is replaced, not followed: the
# file it points at keeps its bytes.
echo "not a picture" >"$work/victim"
ln -s "$work/victim" "$work/390x844.bmp"

for size in 360x640 390x844 412x915 768x1024 1280x720; do
  shot=$work/$size.bmp
  if ! xvfb-run -a -s "-screen 0 1600x1200x24" "$game" --window-size "$size" \
      --data-dir "$work/data-$size" --screenshot "$shot" --screenshot-after 3 >/dev/null 2>&1; then
    echo "$size: the window program failed" >&2
    failures=$((failures + 1))
    continue
  fi
  got="$(word "$shot" 18)x$(word "$shot" 22)"
  if [[ $got != "$size" ]]; then
    echo "$size: the screenshot is $got" >&2
    failures=$((failures + 1))
    continue
  fi
  w=${size%x*} h=${size#*x}
  # Just inside each edge's middle and the corners: the backdrop (or, beside
  # a landscape game, its colour), never the black of an unpainted bar.
  for at in "1 $((h / 2))" "$((w - 2)) $((h / 2))" "$((w / 2)) 1" "$((w / 2)) $((h - 2))" \
            "1 1" "$((w - 2)) $((h - 2))"; do
    # shellcheck disable=SC2086
    if [[ $(pixel "$shot" $at) == "0 0 0" ]]; then
      echo "$size: black at $at" >&2
      failures=$((failures + 1))
    fi
  done
done
if [[ -L $work/390x844.bmp || $(cat "$work/victim") != "not a picture" ]]; then
  echo "the screenshot went through the link planted at its name" >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))

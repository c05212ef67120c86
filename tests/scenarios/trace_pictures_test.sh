#!/usr/bin/env bash
# A trace's pictures show the frame: a screen's script played with its
# screenshot written (the software painter's PNG of the frame) and traced,
# the vector picture of that same frame (before the screenshot line) drawn by
# headless chromium at the picture's size differs from the PNG in at most
# 5 % of pixels (text and edges smoothed by another rasteriser).
# Usage: trace_pictures_test.sh GAME PICTURE_DIFF SCREENS_DIR
set -uo pipefail
game=$1 diff=$2 screens=$3
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
  echo "chromium is not installed: the trace's pictures are not drawn"
  exit 77
fi
work=$(mktemp -d)
trap '[[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT
failures=0
for case in menu:390x844 playing:390x844 category:390x844 playing:1280x720; do
  screen=${case%%:*} size=${case##*:}
  dir=$work/$screen-$size
  mkdir -p "$dir"
  cp "$screens/$screen.scenario" "$dir/"
  line=$(grep -n "^expect screenshot" "$dir/$screen.scenario" | head -n 1 | cut -d: -f1)
  if ! "$game" --headless --seed 7 --device-memory-mb 8192 --window-size "$size" \
      --data-dir "$dir/data" --update-screenshots --trace "$dir/trace.html" \
      --script "$dir/$screen.scenario" >"$dir/out.txt" 2>&1; then
    echo "$screen at $size: the script failed" >&2
    tail -n 3 "$dir/out.txt" >&2
    failures=$((failures + 1))
    continue
  fi
  # The page's style and definitions with that one picture at its full size.
  if ! python3 - "$dir/trace.html" "$line" "$dir/picture.html" <<'PY'; then
import re, sys
source, line, target = sys.argv[1:]
page = open(source, encoding='utf-8').read()
style = re.search(r'<style>(.*?)</style>', page, re.S).group(1)
definitions = re.search(r'<svg class="qdefs".*?</svg>\n', page, re.S)
picture = re.search(r'<svg class="frame" role="img" aria-label="before line ' + line +
                    r'" viewBox="0 0 (\d+) (\d+)"[^>]*>(.*?)</svg><figcaption>', page, re.S)
if not picture:
    sys.exit('no picture before line ' + line)
width, height, body = picture.groups()
open(target, 'w', encoding='utf-8').write(
    '<!DOCTYPE html><html><head><meta charset="utf-8"><style>' + style +
    'body{margin:0;padding:0}svg.frame{max-width:none;max-height:none;border:0}</style>'
    '</head><body>' + (definitions.group(0) if definitions else '') +
    f'<svg class="frame" viewBox="0 0 {width} {height}" width="{width}" height="{height}">' +
    body + '</svg></body></html>')
PY
    failures=$((failures + 1))
    continue
  fi
  "$browser" --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
    --force-device-scale-factor=1 --user-data-dir="$work/profile" --window-size="${size/x/,}" \
    --screenshot="$dir/shown.png" "file://$dir/picture.html" >/dev/null 2>&1
  if ! result=$("$diff" "$dir/$screen.$size.png" "$dir/shown.png" "$dir/diff.png"); then
    echo "$screen at $size: chromium drew no picture to compare" >&2
    failures=$((failures + 1))
    continue
  fi
  echo "$screen at $size: $result"
  share=${result%% *}
  if ! awk -v s="$share" 'BEGIN { exit !(s <= 5.0) }'; then
    echo "$screen at $size: the trace's picture and the frame differ in more than 5 %" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

#!/usr/bin/env bash
# A content change that breaks a screen's layout (the question grown far past
# its box) fails the screen's script on its screenshot line, with the actual
# and difference pictures and the trace beside the script; the trace opens in
# chromium and shows the failed line with the frame before it (a vector
# picture) and the expected and difference pictures (PNG).
# Usage: broken_layout_test.sh GAME CONTENT_DIR SCREENS_DIR
set -uo pipefail
game=$1 content=$2 screens=$3
work=$(mktemp -d)
trap '[[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
sed -i 's/"Is it a fruit?"/"Is it, taking everything we know about plants, kitchens and markets into account, truly a fruit?"/' \
  "$work/content/questions.json"
mkdir "$work/s"
cp "$screens/playing.scenario" "$screens/playing.390x844.png" "$work/s/"
line=$(grep -n "^expect screenshot" "$work/s/playing.scenario" | cut -d: -f1)

if out=$("$game" --headless --seed 7 --device-memory-mb 8192 --window-size 390x844 \
    --content "$work/content" --data-dir "$work/data" --script "$work/s/playing.scenario" 2>&1); then
  echo "the script passed on a broken layout" >&2
  exit 1
fi
last=$(printf '%s\n' "$out" | tail -n 1)
echo "$last"
pattern="playing.scenario:$line: screenshot playing differs in [0-9.]+ % of pixels \(tolerance 0.5 %\)$"
[[ $last =~ $pattern ]] || { echo "unexpected failure line" >&2; exit 1; }
for f in playing.390x844.actual.png playing.390x844.diff.png playing.trace.html; do
  [[ -s $work/s/$f ]] || { echo "no $f beside the script" >&2; exit 1; }
done

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
  echo "chromium is not installed: the trace is not opened"
  exit 77
fi
# Opened as a file, with no network: the page needs none.
dom=$("$browser" --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
  --dump-dom "file://$work/s/playing.trace.html" 2>/dev/null)
grep -q "<section id=\"line-$line\" class=\"failed\">" <<<"$dom" ||
  { echo "chromium shows no failed line $line" >&2; exit 1; }
grep -q "<svg class=\"frame\" role=\"img\" aria-label=\"before line $line\"" <<<"$dom" ||
  { echo "chromium shows no frame before line $line" >&2; exit 1; }
for caption in expected difference; do
  grep -q "<img alt=\"$caption line $line\" src=\"data:image/png;base64," <<<"$dom" ||
    { echo "chromium shows no $caption picture of line $line" >&2; exit 1; }
done
grep -qi "<script" <<<"$dom" && { echo "the trace holds a script" >&2; exit 1; }
"$browser" --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
  --window-size=390,844 --screenshot="$work/shown.png" "file://$work/s/playing.trace.html" \
  >/dev/null 2>&1
[[ -s $work/shown.png ]] || { echo "chromium drew nothing of the trace" >&2; exit 1; }
echo "trace opened in chromium: line $line failed, its frame before shown"

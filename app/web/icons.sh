#!/usr/bin/env bash
# Draws the installed app's PNG icons from our own SVG icon, with
# rsvg-convert (Debian's librsvg2-bin): icon-192.png and icon-512.png as the
# SVG stands (its rounded corners transparent), icon-maskable-512.png and
# apple-touch-icon.png (180) full-bleed: the icon's navy fills the square
# and the icon sits in its middle 80 %, the zone a launcher's mask keeps
# (an Apple touch icon is rounded by the phone and must not be transparent).
# Usage: app/web/icons.sh ICON.svg OUT_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "Usage: $0 ICON.svg OUT_DIR" >&2
  exit 2
fi
svg=$1
out=$2
command -v rsvg-convert >/dev/null || {
  echo "$0: rsvg-convert is missing (scripts/setup.sh --with-web installs librsvg2-bin)" >&2
  exit 1
}
mkdir -p "$out"
# The icon's own background colour, from its first rectangle.
navy=$(grep -o 'fill="#[0-9a-fA-F]\{6\}"' "$svg" | head -n 1 | cut -d'"' -f2)
[ -n "$navy" ] || { echo "$0: $svg: no fill colour on its first rectangle" >&2; exit 1; }

bleed=$(mktemp "${TMPDIR:-/tmp}/quizduel-icon-XXXXXX.svg")
trap 'rm -f "$bleed"' EXIT
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">'
  echo "  <rect width=\"512\" height=\"512\" fill=\"$navy\"/>"
  echo '  <g transform="translate(51.2 51.2) scale(0.8)">'
  # The icon's drawing without its own <svg> element.
  sed -e '/<svg[ >]/d' -e '/<\/svg>/d' "$svg"
  echo '  </g>'
  echo '</svg>'
} >"$bleed"

rsvg-convert -w 192 -h 192 -o "$out/icon-192.png" "$svg"
rsvg-convert -w 512 -h 512 -o "$out/icon-512.png" "$svg"
rsvg-convert -w 512 -h 512 -o "$out/icon-maskable-512.png" "$bleed"
rsvg-convert -w 180 -h 180 -b "$navy" -o "$out/apple-touch-icon.png" "$bleed"

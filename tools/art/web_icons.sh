#!/usr/bin/env bash
# Draws the installed web app's icons from the game's icon (assets/art/src/icon.svg) into
# src/platform/backend/web/icons/: 192 and 512 pixels as they are, and a maskable 512 whose
# icon sits inside the middle 70 %, on the icon's red, so that any mask shape keeps all of it.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=assets/art/src/icon.svg
out=src/platform/backend/web/icons
mkdir -p "$out"
rsvg-convert -w 192 -h 192 -o "$out/icon-192.png" "$src"
rsvg-convert -w 512 -h 512 -o "$out/icon-512.png" "$src"
inner=$(sed -e '1s/^<svg[^>]*>//' -e 's#</svg>$##' "$src")
cat > "$out/maskable.svg.tmp" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 256 256">
<rect width="256" height="256" fill="#d9412b"/>
<g transform="translate(38.4,38.4) scale(0.7)">$inner</g>
</svg>
SVG
rsvg-convert -w 512 -h 512 -o "$out/icon-maskable-512.png" "$out/maskable.svg.tmp"
rm "$out/maskable.svg.tmp"
for png in "$out"/*.png; do
  if command -v optipng >/dev/null; then optipng -quiet -o2 -strip all "$png" || true; fi
done

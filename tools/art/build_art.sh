#!/usr/bin/env bash
# Renders the game's artwork: SVG sources in assets/art/src/ -> PNGs in assets/art/,
# then writes assets/art/sprites.json. Needs rsvg-convert (librsvg2-bin); uses
# pngquant and optipng when they are installed to keep the PNGs small.
#
# Usage: tools/art/build_art.sh [--no-gen] [--sheet] [--fast] [NAME_OR_GROUP ...]
#   --no-gen  render the SVGs as they are (skip the Python generator)
#   --sheet   also write contact sheets per group to build/art_preview/
#   --fast    skip pngquant/optipng (quick look while drawing)
#   names     only (re)build these sprites or groups
set -euo pipefail
cd "$(dirname "$0")/../.."
here=tools/art
art=assets/art
src=$art/src
gen=1 sheet=0 fast=0
only=()
for a in "$@"; do
  case "$a" in
    --no-gen) gen=0 ;;
    --sheet) sheet=1 ;;
    --fast) fast=1 ;;
    -h | --help) sed -n 2,11p "$0"; exit 0 ;;
    *) only+=("$a") ;;
  esac
done

command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 1; }

if ((gen)); then
  python3 "$here/gen_art.py" "${only[@]}"
fi

# Which sources to render: all, or those named / in the named groups.
mapfile -t svgs < <(
  if ((${#only[@]})); then
    for n in "${only[@]}"; do
      if [ -f "$src/$n.svg" ]; then echo "$src/$n.svg"; fi
      grep -l "cc:group=\"$n\"" "$src"/*.svg 2>/dev/null || true
    done | sort -u
  else
    ls "$src"/*.svg
  fi)
((${#svgs[@]})) || { echo "nothing to render" >&2; exit 1; }

render() {
  local svg=$1 art=$2 fast=$3
  local name png
  name=$(basename "$svg" .svg)
  png=$art/$name.png
  rsvg-convert --format=png -o "$png.tmp" "$svg"
  mv "$png.tmp" "$png"
  if ((fast == 0)); then
    if command -v pngquant >/dev/null; then
      pngquant --quality=75-98 --speed 1 --strip --skip-if-larger --force --output "$png" "$png" || true
    fi
    if command -v optipng >/dev/null; then
      optipng -quiet -o2 -strip all "$png" || true
    fi
  fi
}
export -f render
printf '%s\n' "${svgs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'render "$@"' _ {} "$art" "$fast"

# A PNG whose source is gone is stale.
if ((${#only[@]} == 0)); then
  for png in "$art"/*.png; do
    [ -f "$src/$(basename "$png" .png).svg" ] || { echo "removing stale $png"; rm -f "$png"; }
  done
fi

python3 "$here/make_manifest.py"
total=$(du -cb "$art"/*.png | tail -1 | cut -f1)
echo "PNG total: $total bytes ($(ls "$art"/*.png | wc -l) files)"

if ((sheet)); then
  out=build/art_preview
  mkdir -p "$out"
  for grp in $(grep -ho 'cc:group="[a-z_]*"' "$src"/*.svg | sort -u | sed 's/.*="\(.*\)"/\1/'); do
    files=()
    for s in $(grep -l "cc:group=\"$grp\"" "$src"/*.svg); do files+=("$art/$(basename "$s" .svg).png"); done
    montage -label '%t' "${files[@]}" -font DejaVu-Sans -pointsize 16 -background '#8a7f86' \
      -geometry '300x300>+10+10' -tile 6x "$out/sheet_$grp.png"
  done
  echo "contact sheets in $out/"
fi

#!/usr/bin/env bash
# Installs what the content generators in tools/ need (art and sound). The game itself does
# not need these: the generated files are committed.
set -euo pipefail
packages=(python3 librsvg2-bin imagemagick pngquant optipng sox libsox-fmt-all vorbis-tools xvfb xauth
  xdotool sqlite3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

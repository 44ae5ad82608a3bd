#!/usr/bin/env bash
# Installs what the content generators in tools/ need (art and sound). The game itself does
# not need these: the generated files are committed.
set -euo pipefail
packages=(python3 librsvg2-bin imagemagick pngquant optipng sox libsox-fmt-all vorbis-tools xvfb xauth
  xdotool sqlite3)
"$(dirname "$0")/install-packages.sh" "${packages[@]}"

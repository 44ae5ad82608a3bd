#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html at its top) and serves it on
# localhost. Installs what is missing: Debian's emscripten (with node-acorn, which its optimised
# builds need) and, for the browser tests, chromium and the pinned puppeteer-core in tests/web.
# Usage: scripts/web.sh [--build-only] [--port N]      (default port 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
while (($#)); do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

packages=(emscripten node-acorn nlohmann-json3-dev libtweeny-dev zlib1g-dev cmake ninja-build python3
  chromium)
# A node from elsewhere brings its own npm.
command -v npm >/dev/null || packages+=(npm)
scripts/install-packages.sh "${packages[@]}"
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))"
((build_only)) && exit 0

echo "Serving the game at http://localhost:$port/  (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web

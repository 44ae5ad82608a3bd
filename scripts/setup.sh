#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, then configures and builds a preset.
# Usage: scripts/setup.sh [preset [target...]]   (default: release, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done

packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev zlib1g-dev)

scripts/install-packages.sh "${packages[@]}"

cmake --preset "$preset" ${COALSIDE_CMAKE_ARGS:-} >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"

#!/usr/bin/env bash
# Builds the libFuzzer harness of the scene loader (clang, address and undefined-behaviour
# sanitizers; the `fuzz` preset) and runs it for a bounded time from the content's own scenes.
# A finding (crash, sanitizer report, an exception other than the loader's content
# error) ends the run with a failing status and leaves its input as crash-* in build/fuzz/.
# Usage: scripts/fuzz-scenes.sh [seconds] [jobs]   (default 60 s, 2 jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-2}

scripts/install-packages.sh clang libclang-rt-dev cmake ninja-build pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libcurl4-openssl-dev \
  libsqlite3-dev nlohmann-json3-dev libtweeny-dev zlib1g-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# New inputs go to the work folder; the content is read only as seeds.
work=build/fuzz/scene-corpus
mkdir -p "$work"
cd build/fuzz
exec ./coalside_scene_fuzz -fork="$jobs" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 \
  scene-corpus ../../assets/scenes

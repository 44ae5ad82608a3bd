#!/usr/bin/env bash
# Runs clang-tidy's bug-prone checks (.clang-tidy) over every C++ source of the game, its tests and
# benchmarks, in parallel, against the compile commands of a configured build; any finding fails.
# Usage: scripts/tidy.sh [build folder]   (default build/release, configured by scripts/setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
scripts/install-packages.sh clang-tidy
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
root=$(pwd)
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$root/(src|tests|bench|tools)/"

#!/bin/sh
# Builds the release game and plays the balance table into docs/balance.md (and its plot).
# BALANCE_JOBS caps the processes (default: one a core).
set -e
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build build/release --target coalside -j"${BUILD_JOBS:-4}" >/dev/null
exec python3 tools/balance/balance.py --jobs "${BALANCE_JOBS:-$(nproc)}" "$@"

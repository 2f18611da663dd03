#!/usr/bin/env bash
# Builds the program (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset release -DQKT_BUILD_TESTS=OFF -DQKT_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target qktplot
exec build/release/app/qktplot "$@"

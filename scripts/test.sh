#!/usr/bin/env bash
# Builds everything and runs every test: the release build, then the debug
# build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
for preset in release debug; do
  echo "== $preset"
  # The tests (and, in the release build, the benchmarks) back on, whatever
  # scripts/package.sh or run.sh left in the build folder's cache.
  bench=ON
  [ "$preset" = debug ] && bench=OFF
  cmake --preset "$preset" -DQKT_BUILD_TESTS=ON -DQKT_BUILD_BENCH=$bench >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

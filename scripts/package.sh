#!/usr/bin/env bash
# Builds the release programs and makes the Debian package build/release/qktplot_<version>_<arch>.deb.
# Install it with: sudo apt-get install ./build/release/qktplot_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake --preset release -DQKT_BUILD_TESTS=OFF -DQKT_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release
cpack -G DEB
ls -1 "$PWD"/qktplot_*.deb

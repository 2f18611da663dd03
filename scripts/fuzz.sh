#!/usr/bin/env bash
# Builds the spectrum reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for a bounded time from
# the seed corpus in fuzz/corpus. Inputs that fail land in build/fuzz/crashes/.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/deps.sh test
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQKT_BUILD_FUZZ=ON -DQKT_BUILD_TESTS=OFF -DQKT_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j2 --target spectrum_reader_fuzz
mkdir -p build/fuzz/corpus build/fuzz/crashes
# New inputs go to build/fuzz/corpus; the seeds in fuzz/corpus are only read.
build/fuzz/fuzz/spectrum_reader_fuzz -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -artifact_prefix=build/fuzz/crashes/ -print_final_stats=1 build/fuzz/corpus fuzz/corpus

#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for a bounded time
# from its seed corpus in fuzz/corpus/<name>. Inputs that fail land in
# build/fuzz/crashes/<name>-*; the last lines of each run give its executions
# and coverage.
# Usage: scripts/fuzz.sh [seconds per target] [target...]   (default 60, all targets)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(spectrum_reader view_parameters fixed_text dropped_files session_file vamas_reader specs_xy_reader
           text_columns_reader derive_recipe fit_template)
fi
scripts/deps.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target "${targets[@]/%/_fuzz}"
# ASan keeps 256 MB of freed memory from reuse by default, so that every run
# of a fast target allocates fresh pages; 16 MB still hold what thousands of
# runs free, ample to catch a use after free within one.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
status=0
for name in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$name" build/fuzz/crashes
  echo "== $name: $seconds s"
  # New inputs go to build/fuzz/corpus/<name>; the seeds in fuzz/corpus/<name> are only read.
  "build/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -artifact_prefix="build/fuzz/crashes/$name-" -print_final_stats=1 \
    "build/fuzz/corpus/$name" "fuzz/corpus/$name" 2>"build/fuzz/$name.log" || status=1
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units|ERROR|disagrees|gave' "build/fuzz/$name.log" | tail -4
done
exit $status

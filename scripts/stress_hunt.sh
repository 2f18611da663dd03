#!/usr/bin/env bash
# Runs the plot command stress test with N random seeds, one after another,
# and prints each seed that fails with the command that repeats it and the
# line that keeps it in tests/windows/stress_seeds.txt (which ctest runs).
# Uses the test already built in the build folder (default build/release).
# Usage: scripts/stress_hunt.sh N [steps per seed (default 5000)] [build folder]
set -uo pipefail
cd "$(dirname "$0")/.."
count=${1:?usage: scripts/stress_hunt.sh N [steps] [build folder]}
steps=${2:-5000}
build=${3:-build/release}
if ! [[ "$count" =~ ^[0-9]+$ && "$steps" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/stress_hunt.sh N [steps] [build folder]  (N and steps whole numbers)" >&2
  exit 2
fi
test_program="$build/tests/windows/plot_command_stress_test"
if [ ! -x "$test_program" ]; then
  echo "No $test_program: build it first, e.g. cmake --build $build --target plot_command_stress_test" >&2
  exit 2
fi
# As the ctest presets run it (the sanitizer options matter only in the debug build).
export QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
start=$(date +%s)
for ((run = 1; run <= count; ++run)); do
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  if QKT_STRESS_SEED=$seed QKT_STRESS_STEPS=$steps "$test_program" >"$log" 2>&1; then
    echo "seed $seed: passed ($run of $count)"
  else
    failed=$((failed + 1))
    echo "seed $seed: FAILED ($run of $count)"
    grep -E 'FAIL!|failed at step|Loc:|ERROR|runtime error' "$log" | head -6 | sed 's/^/    /'
    echo "    repeat: QT_QPA_PLATFORM=offscreen QKT_STRESS_SEED=$seed QKT_STRESS_STEPS=$steps $test_program"
    echo "    keep:   echo '$seed $steps  # <what it showed>' >> tests/windows/stress_seeds.txt"
  fi
done
echo "$count seeds of $steps steps, $failed failed, in $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Hands the reference files and the traps of cases.py to xylib (Debian's
# libxy-dev, not a dependency of the program: installed here for the
# measurement), one process a file with a 20 s limit, and prints what xylib
# did: read (blocks, points, values), refused (its exception), crashed (the
# signal) or hung. docs/format.md, "Why not xylib", quotes a run.
# fuzz.cpp is the libFuzzer harness of the leak and hang findings (see its comment).
# Usage: bench/xylib/measure.sh [reference folder]   (default ../shared/reference)
set -uo pipefail
cd "$(dirname "$0")/../.."
reference=${1:-../shared/reference}
dpkg-query -W -f='${Status}' libxy-dev 2>/dev/null | grep -q "install ok installed" ||
  { echo "libxy-dev is missing: apt-get install libxy-dev"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -o "$work/probe" bench/xylib/probe.cpp -lxy
python3 bench/xylib/cases.py "$work/cases"
run() {  # file format
  printf '%-40s %-8s ' "$(basename "$1")" "${2:-guess}"
  out=$(timeout 20 "$work/probe" "$1" "${2:-}" 2>&1)
  status=$?
  case $status in
    0) printf '%s\n' "${out:0:300}" ;;
    124) echo "hung: no answer within 20 s" ;;
    *) echo "crashed: exit status $status $(kill -l $((status - 128)) 2>/dev/null)" ;;
  esac
}
run "$reference/vamas_regular_survey.vms" vamas
run "$reference/specs_MgFe2O4_small.xy" specsxy
run "$reference/specs_MgFe2O4_small.xy"
for f in "$work"/cases/*.vms; do run "$f" vamas; done
run "$work/cases/lammps_hang.txt" text
for f in "$work"/cases/*.csv "$work"/cases/tab_header.txt; do run "$f" text; run "$f" csv; done

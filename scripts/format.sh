#!/usr/bin/env bash
# Formats the tracked C++ files by .clang-format with Debian's clang-format-14
# (scripts/deps.sh test installs it); the version is pinned because another
# one formats some lines differently. With --check, changes nothing and fails,
# naming the lines, if any file is not formatted so (the test source_format).
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
  echo "$format is missing: run scripts/deps.sh test" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "no tracked C++ files: is this a git checkout?" >&2
  exit 1
fi
if [ "${1:-}" = --check ]; then
  "$format" --dry-run -Werror "${files[@]}"
  echo "${#files[@]} files formatted as .clang-format says"
else
  "$format" -i "${files[@]}"
fi

#!/usr/bin/env bash
# Renders every sample and a set of hostile cases with two builds of
# qktplot-render and compares the pictures' hashes: a change that should not
# alter any picture (a restructuring, an optimisation) must give identical
# pixels. PNG pictures are hashed by their decoded pixels (ImageMagick), so the
# PNG encoder's settings may differ between the builds; JPEG pictures by their
# bytes. Prints one line per case and exits 1 if any picture differs.
# Usage: scripts/compare_renders.sh OLD_RENDERER NEW_RENDERER
set -euo pipefail
old=$1
new=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Hostile inputs: the shapes of file that the reader and the drawing must survive.
h="$work/hostile"
mkdir -p "$h"
printf '' >"$h/empty.dat"
printf '1 2 3 4\n' >"$h/header_only.dat"
printf '1 2 3 4\n5\n7\n9' >"$h/no_final_newline.dat"
printf '1 2 3 4\n12.5\n3\n' >"$h/real_count.dat"
printf '1 2 3 4\n2147483648\n' >"$h/out_of_range.dat"
printf '1 2 3 4\n-2147483648\n2147483647\n-5\n' >"$h/extremes.dat"
printf '1 2 3 4\r\n10\r\n20\r\n\x1a30\n' >"$h/crlf_ctrl_z.dat"
printf '%0100d\n5\n' 0 >"$h/long_header.dat"
printf '\xd6\xd0\xce\xc4 header\n100\n200\n' >"$h/gbk_header.dat"
printf '中文 header\n100\n200\n' >"$h/utf8_header.dat"
printf '1 2.5\n10\n20\n' >"$h/short_header.dat"
printf '7 1.3 2.7 0.9\n1\n' >"$h/geometry_single.dat"
printf '100 10 -5 4\n' >"$h/geometry.dat"
python3 - "$h/peaks.dat" <<'PY'
import math, sys
with open(sys.argv[1], "w") as f:
    f.write("100 10 -5 4\n")
    for k in range(20000):
        f.write("%d\n" % int(60000 * math.exp(-((k - 5000) / 40.0) ** 2) + 30000 * math.exp(-((k - 12000) / 300.0) ** 2) + 50))
PY
mkdir -p "$h/folder.dat"

samples=("$root"/samples/*.dat)
hostile=("$h"/*.dat)
# A session as the program saves it: three samples in slots 0, 2 and 3, a
# view of its own, every drawing switch, a calibration and two regions.
session="$work/morning.qkt"
python3 - "$session" "${samples[@]}" <<'PY'
import json, sys
colours = ["#008000", "#808000", "#800080", "#000080", "#ff0000", "#0000ff", "#000000"]
files = sys.argv[2:5]
json.dump({"format": "qktplot-session", "version": 1, "list": sys.argv[2:],
           "picture": [{"file": f, "slot": s, "colour": colours[s % 7]} for f, s in zip(files, [0, 2, 3])],
           "edits": {"X右移": "20", "X放大": "1.5", "Y上移": "-10", "Y放大": "2"},
           "log_axis": True, "axes_follow_view": True, "steps": True, "legend_names": True,
           "calibration": {"A": 0.5, "B": 0.19, "C": 0, "unit": "eV", "binding": True,
                           "photon_energy": 1486.6, "work_function": 4.5},
           "regions": [{"from": 100, "to": 400, "background": "linear"},
                       {"from": 2000, "to": 2600, "background": "shirley"}]},
          open(sys.argv[1], "w", encoding="utf-8"), ensure_ascii=False)
PY
# name | renderer options (the FILEs follow)
cases=(
  "samples|"
  "samples-zoomed|--x-shift 30 --x-zoom 2.5 --y-shift -20 --y-zoom 3"
  "samples-negative-zoom|--x-shift 800 --x-zoom -1 --y-zoom -0.5"
  "samples-tiny-zoom|--x-zoom 0.0001"
  "samples-wrapping-labels|--x-zoom 2.77075e-06"
  "samples-small|--size 120x90"
  "samples-jpeg|-o"
  "hostile|"
  "hostile-zoomed|--x-zoom 0.0007 --y-zoom 0.01"
  "hostile-height-100|--size 300x100"
  # The view's drawing switches, alone and together, and a calibration.
  "samples-log-y|--log-y"
  "samples-nice-axes|--nice-axes --x-shift -20 --x-zoom 0.3 --y-zoom 0.5"
  "samples-steps|--steps --x-zoom 400 --x-shift -30000"
  "samples-legend-names|--legend-names"
  "samples-every-switch|--log-y --nice-axes --steps --legend-names --x-zoom 46 --x-shift -4000"
  "samples-calibrated|--calibration 0,0.19 --binding-energy 1486.6 --log-y --fit-view --legend-names"
  "hostile-every-switch|--log-y --nice-axes --steps --legend-names"
  # A saved session: its files in their slots, its view, switches, calibration and regions.
  "session|--session $session"
  "session-small|--size 400x300 --session $session"
)
status=0
run() {  # run BINARY OUT OPTIONS... -- FILES...
  local binary=$1 out=$2
  shift 2
  "$binary" "$@" >/dev/null 2>&1 || true
  if [ ! -f "$out" ]; then
    echo "no picture"
  elif [[ $out == *.png ]]; then
    convert "$out" -depth 8 rgb:- | sha256sum | cut -c1-16
  else
    sha256sum <"$out" | cut -c1-16
  fi
}
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a options <<<"${entry#*|}"
  ext=png
  if [ "${options[0]:-}" = "-o" ]; then ext=jpg; options=(); fi
  if [[ $name == hostile* ]]; then files=("${hostile[@]}" "$h/folder.dat" "$h/missing.dat"); else files=("${samples[@]}"); fi
  if [[ $name == session* ]]; then files=(); fi
  a=$(run "$old" "$work/old.$ext" "${options[@]}" -o "$work/old.$ext" "${files[@]}")
  b=$(run "$new" "$work/new.$ext" "${options[@]}" -o "$work/new.$ext" "${files[@]}")
  rm -f "$work/old.$ext" "$work/new.$ext"
  verdict=same
  [ "$a" = "$b" ] || { verdict=DIFFERENT; status=1; }
  printf '%-26s %s %s %s\n' "$name" "$a" "$b" "$verdict"
done
# The geometry view of every sample and hostile file.
for f in "${samples[@]}" "${hostile[@]}"; do
  a=$(run "$old" "$work/old.png" --geometry -o "$work/old.png" "$f")
  b=$(run "$new" "$work/new.png" --geometry -o "$work/new.png" "$f")
  rm -f "$work/old.png" "$work/new.png"
  verdict=same
  [ "$a" = "$b" ] || { verdict=DIFFERENT; status=1; }
  printf '%-26s %s %s %s\n' "geometry $(basename "$f")" "$a" "$b" "$verdict"
done
exit $status

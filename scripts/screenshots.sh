#!/usr/bin/env bash
# Takes the user guide's screenshots with the real program on a virtual X server:
# adds the sample spectra through the open dialog, plots them, clicks a peak for
# the readout tooltip and views one file's geometry, driving the program with
# xdotool under a window manager (openbox). Writes docs/filelist.png,
# docs/plot.png and docs/geometry.png: each window's client area, without the
# frame; and a region of interest over a peak with its table, docs/regions.png
# and docs/region-table.png; the derived spectra's dialog, docs/derive.png;
# a reference's fitted multiple taken off a sample, docs/derive-subtract.png; the windows in English (--language en),
# docs/english-list.png and docs/english-plot.png; the lines of four elements
# marked on the VAMAS survey from the periodic table of "元素谱线…", with the
# popup of "识别峰" (I), docs/element-lines.png and docs/periodic-table.png;
# regions over the survey's main peaks with their atomic percentages in the
# window of "定量…", docs/quantify.png;
# line fits in the fit window, its "拟合" pressed, with the residuals' strip:
# three components of C 1s, docs/fit.png and docs/fit-window.png, and a 2p
# doublet with its satellites, docs/fit-doublet.png; and, by the renderer,
# docs/axes.png. Needs Xvfb, openbox, xdotool, wmctrl and ImageMagick
# (scripts/deps.sh test installs them); optipng, where installed, makes the
# new pictures smaller.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
for tool in Xvfb openbox xdotool wmctrl xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/deps.sh test" >&2; exit 1; }
done
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target qktplot qktplot-render

# The logarithmic, calibrated axes: drawn by the renderer, the same picture as the window's.
build/release/tools/render/qktplot-render --log-y --calibration 0,0.19 --binding-energy 1486.6 --fit-view \
  --legend-names -o docs/axes.png samples/survey_wide.dat samples/weak_lines.dat
echo "wrote docs/axes.png"

source tests/support/x_session.sh
x_session_begin
# Its own failure message, on standard error.
fail() {
  echo "screenshots: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/  qktplot: /' "$work/app.log" >&2
  exit 1
}

# shoot WINDOW FILE [EXTRA_RIGHT EXTRA_BOTTOM]: a screenshot of the window's client area
# (widened for a tooltip that sticks out of it).
shoot() {
  local X Y info
  x_session_origin "$1"
  info=$(xwininfo -id "$1")
  [[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for window $1"
  import -window root -crop "$((BASH_REMATCH[1] + ${3:-0}))x$((BASH_REMATCH[2] + ${4:-0}))+$X+$Y" +repage "$2"
  echo "wrote $2"
}

x_session_start "$work" 1600x1500
x_session_launch "$root/samples" "$root/build/release/app/qktplot"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window"

# The file list: the five good samples, the first one selected.
x_session_open_files "$main" '"survey_wide.dat" "c1s_narrow.dat" "auger_group.dat" "doublet_2p.dat" "weak_lines.dat"'
# End, then Home, selects the first file whichever was current.
x_session_click_to_type "$main" 200 150
xdotool key End Home
x_session_origin "$main"
main_x=$X
main_y=$Y
sleep 0.5
shoot "$main" docs/filelist.png

# The plot: Enter in the list plots every file. The plot window goes below the
# file list, which stays on top of it.
xdotool key Return
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the plot window did not appear"
x_session_move_frame "$plot" 20 460
sleep 1
# The readout: a click on the top of the highest purple peak (doublet_2p.dat),
# found in a screenshot below the legend.
x_session_origin "$plot"
plot_x=$X
plot_y=$Y
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
below_legend=150
import -window root -crop "${BASH_REMATCH[1]}x$((BASH_REMATCH[2] - below_legend))+$plot_x+$((plot_y + below_legend))" \
  +repage "$work/plot.png"
# The first purple pixel in row order is the top of the peak.
convert "$work/plot.png" -fill white +opaque 'rgb(128,0,128)' txt:"$work/plot.txt"
peak=$(grep -m1 -v -e '^#' -e white "$work/plot.txt") \
  || fail "no purple curve in the plot window"
peak=${peak%%:*}
peak_x=$((plot_x + ${peak%,*}))
peak_y=$((plot_y + below_legend + ${peak#*,}))
# The readout is the picture's tooltip: it shows when the pointer rests on the
# picture of the focused window after the click.
xdotool windowfocus --sync "$plot"
xdotool mousemove "$peak_x" "$((peak_y + 2))" click 1
sleep 0.3
# A move away and back wakes the tooltip with the pointer where it clicked, so
# that the status line reads the same point.
xdotool mousemove_relative 1 0
sleep 0.2
xdotool mousemove_relative -- -1 0
sleep 1.5
shoot "$plot" docs/plot.png 0 0

# A region of interest over the same peak: Shift + drag across it, below the
# peak's top, makes the region and opens the region table beside the plot window.
drag_y=$((peak_y + 80))
xdotool mousemove $((peak_x - 9)) "$drag_y"
sleep 0.2
xdotool keydown shift mousedown 1
for step in -6 0 5 9; do
  xdotool mousemove $((peak_x + step)) "$drag_y"
  sleep 0.1
done
xdotool mouseup 1 keyup shift
table=$(timeout 5 xdotool search --sync --onlyvisible --name '^区域列表$' 2>/dev/null | head -1) || true
[ -n "$table" ] || fail "Shift + drag showed no region table"
# Under the plot window, wide enough for most of its columns.
xdotool windowsize "$table" 1560 230
x_session_move_frame "$table" 20 1200
# The pointer off the picture, so that its status line and tooltip rest.
xdotool mousemove 1500 100
sleep 1
shoot "$plot" docs/regions.png
shoot "$table" docs/region-table.png

# The geometry view of the selected file (auger_group.dat, first in name order): 查图, the ninth button.
xdotool mousemove $((main_x + 340)) $((main_y + 13)) click 1
geometry=$(timeout 5 xdotool search --sync --onlyvisible --name '^图形相互关系' 2>/dev/null | head -1) || true
if [ -z "$geometry" ]; then
  echo "screenshots: 查图 showed no geometry view; docs/geometry.png not written" >&2
  exit 2
fi
x_session_move_frame "$geometry" 1000 40
sleep 1
shoot "$geometry" docs/geometry.png

# The derived spectra's dialog over the selected file (auger_group.dat):
# "派生谱…", the tenth item of the picture menu from "工具", set to the
# derivative with window 9 and order 3, its preview on the picture; Esc
# takes the preview away again.
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
x_session_click "$plot" $((BASH_REMATCH[1] - 20)) $((BASH_REMATCH[2] - 12))
x_session_poll 20 x_session_menu_shows || fail "the picture menu did not open for 派生谱…"
xdotool key Down Down Down Down Down Down Down Down Down Down Return
derive=$(x_session_find_window '派生谱') || true
[ -n "$derive" ] || fail "派生谱… showed no dialog"
wmctrl -i -c "$geometry"  # the geometry view out of the way
x_session_move_frame "$derive" 1000 40
x_session_click_to_type "$derive" 12 20
xdotool key Down
# The window's and the order's edits, the third and fourth rows.
x_session_click "$derive" 200 80
xdotool key --delay 100 ctrl+a 9
x_session_click "$derive" 200 108
xdotool key --delay 100 ctrl+a 3
xdotool mousemove 1500 1400
sleep 1
shoot "$derive" docs/derive.png
xdotool windowfocus --sync "$derive"
xdotool key Escape
sleep 0.5

# A reference taken off: a sample (a line on a substrate's attenuated
# spectrum) and the substrate alone (its tail and a line of its own), written
# here with counting noise from a fixed seed; both plotted with Enter in the
# list and both selected; "派生谱…" set to the difference, the reference
# first scaled by its factor fitted over channels 1100 to 1900, where the
# sample is the substrate alone; "倒转次序" puts the sample first (the list
# sorts ref.dat before it), and "确定" draws the difference.
kill "$x_session_app_pid"
wait "$x_session_app_pid" 2>/dev/null || true
pair="$work/pair"
mkdir -p "$pair"
(cd "$pair" && awk 'BEGIN {
  srand(7)
  printf " 4   6.0     -9.0    4.5\r\n" >"ref.dat"
  printf " 6   -14.0   2.5     8.0\r\n" >"sample.dat"
  for (k = 0; k < 2000; k++) {
    substrate = 40000 * exp(-k / 600) + 9000 + 30000 * exp(-((k - 1450) / 35) ^ 2)
    film = 30000 * exp(-((k - 750) / 45) ^ 2)
    # Gaussian noise of the counts (Box-Muller), the reference then the sample.
    mean = substrate
    printf "%d\r\n", int(mean + sqrt(mean) * sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand()) + 0.5) >"ref.dat"
    mean = 0.55 * substrate + film
    printf "%d\r\n", int(mean + sqrt(mean) * sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand()) + 0.5) >"sample.dat"
  }
}') || fail "the sample and reference spectra were not written"
x_session_launch_with "$pair" "$root/build/release/app/qktplot" sample.dat ref.dat
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window for the sample and reference"
# End, then Home and Shift+End, selects both.
x_session_click_to_type "$main" 200 150
xdotool key End Home shift+End Return
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the sample and reference were not plotted"
x_session_move_frame "$plot" 20 460
sleep 1
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
plot_w=${BASH_REMATCH[1]}
plot_h=${BASH_REMATCH[2]}
# Viewed whole with "适合数据" (A).
x_session_click_to_type "$plot" $((plot_w / 2)) 60
xdotool key a
sleep 1
x_session_click "$plot" $((plot_w - 20)) $((plot_h - 12))
x_session_poll 20 x_session_menu_shows || fail "the picture menu did not open for the difference"
xdotool key Down Down Down Down Down Down Down Down Down Down Return
derive=$(x_session_find_window '派生谱') || true
[ -n "$derive" ] || fail "派生谱… showed no dialog for the difference"
x_session_move_frame "$derive" 1000 40
# Each key after a click on the dialog, so that it goes to the dialog
# whatever the window manager made active meanwhile. The operation's box: "差（第一个 − 第二个）", the
# sixth; "倒转次序" beside the inputs; the box of the fitted factor, the
# third row, shows E1 and E2 below it, typed a digit at a time after a
# click on the field and End (the clicks come quickly enough to be a
# double click, which selects the digits typed before).
for step in 1 2 3 4 5; do
  x_session_click_to_type "$derive" 12 20
  xdotool key Down
done
x_session_click "$derive" 300 52
sleep 0.3
x_session_click "$derive" 70 80
sleep 0.3
for field in 108:1100 136:1900; do
  digits=${field#*:}
  for ((n = 0; n < ${#digits}; n++)); do
    x_session_click_to_type "$derive" 200 "${field%:*}"
    xdotool key End "${digits:n:1}"
  done
done
sleep 0.5
x_session_click_to_type "$derive" 200 136
xdotool key Return
x_session_poll 20 sh -c "! xdotool search --onlyvisible --name '^派生谱\$' >/dev/null 2>&1" \
  || fail "确定 left the dialog of the difference open"
xdotool mousemove 1500 100
sleep 1
shoot "$plot" docs/derive-subtract.png

# Other programs' spectra: the shared reference data's files, opened as a
# session of their blocks with the SPECS survey drawn, its C 1s region set and
# the view on 180 to 430 eV binding energy (energy axis: 1350 eV at position
# 0, 1 eV a position); then "荷电校正…" from the picture menu and "应用".
reference=${QKT_REFERENCE_DIR:-$root/../shared/reference}  # beside the project, or where QKT_REFERENCE_DIR says
[ -f "$reference/specs_MgFe2O4_small.xy" ] || fail "the shared reference data is not beside the project"
kill "$x_session_app_pid"
wait "$x_session_app_pid" 2>/dev/null || true
# A short folder, so that the list shows the blocks' names.
xps=$(mktemp -d /tmp/xps.XXXX)
trap 'x_session_end; rm -rf "$work" "$xps"' EXIT
cp "$reference/specs_MgFe2O4_small.xy" "$reference/vamas_regular_survey.vms" "$xps/"
cat >"$xps/xps.qkt" <<'JSON'
{"format": "qktplot-session", "version": 2,
 "list": [{"file": "specs_MgFe2O4_small.xy", "block": 0, "name": "Survey"},
          {"file": "specs_MgFe2O4_small.xy", "block": 1, "name": "Fe2p"}, "vamas_regular_survey.vms"],
 "picture": [{"file": "specs_MgFe2O4_small.xy", "block": 0, "name": "Survey", "slot": 0, "colour": "#008000"}],
 "edits": {"X右移": "-3190", "X放大": "40", "Y上移": "0", "Y放大": "0.6"},
 "axes_follow_view": true, "legend_names": true,
 "regions": [{"from": 1060, "to": 1068, "background": "linear"}],
 "energy_axis": {"A": 136.61, "B": 1, "C": 0, "unit": "eV", "binding": true, "photon_energy": 1486.61,
                 "work_function": 0}}
JSON
printf '#!/bin/sh\nexec "%s" "%s"\n' "$root/build/release/app/qktplot" "$xps/xps.qkt" >"$work/qktplot-xps"
chmod +x "$work/qktplot-xps"
x_session_launch "$xps" "$work/qktplot-xps"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window for the session of blocks"
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the session's picture did not show"
x_session_move_frame "$plot" 20 460
sleep 1
shoot "$main" docs/xps-list.png
# The picture menu from "工具" at the right end of the status line; its eighth item is "荷电校正…".
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
x_session_click "$plot" $((BASH_REMATCH[1] - 20)) $((BASH_REMATCH[2] - 12))
x_session_poll 20 x_session_menu_shows || fail "the picture menu did not open"
xdotool key Down Down Down Down Down Down Down Down Return
charge=$(x_session_find_window '荷电校正') || true
[ -n "$charge" ] || fail "荷电校正… showed no dialog"
x_session_move_frame "$charge" 1000 40
sleep 0.5
xdotool mousemove 1500 1400
shoot "$charge" docs/charge.png
# "应用", the default button: C 1s moved to 284.8 eV.
xdotool windowfocus --sync "$charge"
xdotool key Return
sleep 1
shoot "$plot" docs/xps-plot.png

# Element lines: the VAMAS survey in binding energy (energy axis as in the
# session above), viewed whole with "适合数据" (A); "元素谱线…", the ninth item of
# the picture menu, shows the periodic table, and clicks on Mg, Fe, O and C
# mark their lines; then I on C 1s lists the lines near it.
kill "$x_session_app_pid" 2>/dev/null || true
wait "$x_session_app_pid" 2>/dev/null || true
cat >"$xps/lines.qkt" <<'JSON'
{"format": "qktplot-session", "version": 2, "list": ["vamas_regular_survey.vms"],
 "picture": [{"file": "vamas_regular_survey.vms", "slot": 0, "colour": "#008000"}],
 "edits": {"X右移": "0", "X放大": "1", "Y上移": "0", "Y放大": "1"},
 "axes_follow_view": true, "regions": [],
 "energy_axis": {"A": 136.61, "B": 1, "C": 0, "unit": "eV", "binding": true, "photon_energy": 1486.61,
                 "work_function": 0}}
JSON
printf '#!/bin/sh\nexec "%s" "%s"\n' "$root/build/release/app/qktplot" "$xps/lines.qkt" >"$work/qktplot-lines"
chmod +x "$work/qktplot-lines"
x_session_launch "$xps" "$work/qktplot-lines"
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the survey's picture did not show"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window for the survey"
x_session_move_frame "$main" 1000 1100
x_session_move_frame "$plot" 20 40
sleep 1
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
plot_w=${BASH_REMATCH[1]}
plot_h=${BASH_REMATCH[2]}
x_session_click_to_type "$plot" $((plot_w / 2)) $((plot_h / 2))
xdotool key a
sleep 1
x_session_click "$plot" $((plot_w - 20)) $((plot_h - 12))
x_session_poll 20 x_session_menu_shows || fail "the picture menu did not open"
xdotool key Down Down Down Down Down Down Down Down Down Return
table=$(x_session_find_window '元素谱线') || true
[ -n "$table" ] || fail "元素谱线… showed no periodic table"
x_session_move_frame "$table" 20 $((plot_h + 80))
sleep 0.5
# The buttons' cells: 34 × 28 pixels, 2 apart, 6 from the window's edge; (period, group).
for cell in 3,2 4,8 2,16 2,14; do
  x_session_click "$table" $((6 + (${cell#*,} - 1) * 36 + 17)) $((6 + (${cell%,*} - 1) * 30 + 14))
  sleep 0.3
done
xdotool mousemove 1500 1400
sleep 0.5
shoot "$table" docs/periodic-table.png
# I with the pointer on C 1s's line (the rightmost column of carbon's colour
# below the lines' names), above the curve there, so that the popup shows whole.
x_session_origin "$plot"
plot_x=$X
plot_y=$Y
below_names=150
import -window root -crop "${plot_w}x$((plot_h - below_names))+$plot_x+$((plot_y + below_names))" +repage "$work/survey.png"
c1s=$(convert "$work/survey.png" -fill white +opaque 'rgb(0,128,128)' txt:- \
  | grep -v -e '^#' -e white | cut -d, -f1 | sort -n | tail -1) || true
[ -n "$c1s" ] || fail "no C 1s line on the survey"
convert "$work/survey.png" -crop "1x$((plot_h - below_names))+$c1s+0" +repage \
  -fill white +opaque 'rgb(0,128,0)' txt:"$work/c1s.txt"
peak=$(grep -m1 -v -e '^#' -e white "$work/c1s.txt") || fail "no curve at the survey's C 1s"
peak=${peak%%:*}
peak_x=$((plot_x + c1s))
peak_y=$((plot_y + below_names + ${peak#*,}))
xdotool windowfocus --sync "$plot"
xdotool mousemove "$peak_x" $((peak_y - 250))
sleep 0.3
xdotool key i
x_session_poll 20 x_session_menu_shows || fail "识别峰 showed no popup"
sleep 0.5
shoot "$plot" docs/element-lines.png

# Quantification: the VAMAS survey in binding energy, charge-corrected by
# −1 eV (its C 1s, at 285.8 eV, to 284.8 eV), with Shirley regions over Mg 1s,
# Fe 2p (both lines and their satellites), O 1s and C 1s (energy axis as
# above: position 1350 − BE); "定量…", the twelfth item of the picture menu,
# shows their atomic percentages. Mg 1s and C 1s are the lines "识别峰" finds
# at the regions' centroids; Fe 2p and O 1s, which it cannot find there (the
# table's Fe 2p is the metal's, its O 1s the gas's), are chosen in the session.
# The picture and the window below it, its title bar between them, are one shot.
kill "$x_session_app_pid" 2>/dev/null || true
wait "$x_session_app_pid" 2>/dev/null || true
cat >"$xps/quantify.qkt" <<'JSON'
{"format": "qktplot-session", "version": 2, "list": ["vamas_regular_survey.vms"],
 "picture": [{"file": "vamas_regular_survey.vms", "slot": 0, "colour": "#008000"}],
 "edits": {"X右移": "0", "X放大": "1", "Y上移": "0", "Y放大": "1"},
 "axes_follow_view": true,
 "regions": [{"from": 39, "to": 54, "background": "shirley"}, {"from": 612, "to": 647, "background": "shirley"},
             {"from": 811, "to": 825, "background": "shirley"}, {"from": 1061, "to": 1069, "background": "shirley"}],
 "energy_shifts": [{"entry": "vamas_regular_survey.vms", "shift": -1}],
 "quantification": {"peaks": [{"region": 1, "component": null, "line": "Fe 2p"},
                              {"region": 2, "component": null, "line": "O 1s"}],
                    "transmission_exponent": 0, "attenuation_exponent": 0.6},
 "energy_axis": {"A": 136.61, "B": 1, "C": 0, "unit": "eV", "binding": true, "photon_energy": 1486.61,
                 "work_function": 0}}
JSON
printf '#!/bin/sh\nexec "%s" "%s"\n' "$root/build/release/app/qktplot" "$xps/quantify.qkt" >"$work/qktplot-quantify"
chmod +x "$work/qktplot-quantify"
x_session_launch "$xps" "$work/qktplot-quantify"
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the survey's picture for 定量… did not show"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window for 定量…"
x_session_move_frame "$main" 1000 1100
x_session_move_frame "$plot" 20 40
sleep 1
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
plot_w=${BASH_REMATCH[1]}
plot_h=${BASH_REMATCH[2]}
x_session_click_to_type "$plot" $((plot_w / 2)) 60
xdotool key a
sleep 1
x_session_click "$plot" $((plot_w - 20)) $((plot_h - 12))
x_session_poll 20 x_session_menu_shows || fail "the picture menu did not open for 定量…"
xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Return
quantify=$(x_session_find_window '定量') || true
[ -n "$quantify" ] || fail "定量… showed no window"
# Just below the plot window, as wide.
xdotool windowsize "$quantify" "$plot_w" 240
x_session_move_frame "$quantify" 20 $((plot_h + 70))
xdotool mousemove 1500 1400
sleep 1
x_session_origin "$plot"
plot_x=$X
plot_y=$Y
x_session_origin "$quantify"
info=$(xwininfo -id "$quantify")
[[ "$info" =~ Height:\ +([0-9]+) ]] || fail "no size for the quantification window"
import -window root -crop "${plot_w}x$((Y + BASH_REMATCH[1] - plot_y))+$plot_x+$plot_y" +repage docs/quantify.png
echo "wrote docs/quantify.png"

# Line fits in the fit window, on the samples (the shared reference data's
# spectra have energies of their own, which the fit window does not fit): a
# session with a region whose model is set and "残差" on; F over the region
# opens the fit window and its "拟合" fits. fit_shot SESSION PLOT_PNG [WINDOW_PNG].
fit_shot() {
  local plot main fitw info
  kill "$x_session_app_pid" 2>/dev/null || true
  wait "$x_session_app_pid" 2>/dev/null || true
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$root/build/release/app/qktplot" "$fits/$1" >"$work/qktplot-fit"
  chmod +x "$work/qktplot-fit"
  x_session_launch "$fits" "$work/qktplot-fit"
  plot=$(x_session_find_window 'QKT数据作图') || true
  [ -n "$plot" ] || fail "the picture of $1 did not show"
  main=$(x_session_find_window 'QKT数据绘图') || true
  [ -n "$main" ] || fail "no main window for $1"
  x_session_move_frame "$main" 1000 1100
  x_session_move_frame "$plot" 20 40
  sleep 1
  info=$(xwininfo -id "$plot")
  [[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
  # F with the pointer over the picture's middle, inside the region.
  x_session_click_to_type "$plot" $((BASH_REMATCH[1] / 2)) $((BASH_REMATCH[2] / 2))
  xdotool key f
  fitw=$(x_session_find_window '峰拟合') || true
  [ -n "$fitw" ] || fail "F showed no fit window for $1"
  x_session_move_frame "$fitw" 20 800
  sleep 0.5
  # "拟合", the first button of the row under the components.
  x_session_click "$fitw" 50 352
  sleep 1
  xdotool mousemove 1500 100
  sleep 0.5
  shoot "$plot" "$2"
  [ -z "${3:-}" ] || shoot "$fitw" "$3"
}
fits=$(mktemp -d /tmp/fits.XXXX)
trap 'x_session_end; rm -rf "$work" "$xps" "$fits"' EXIT
cp "$root/samples/c1s_narrow.dat" "$root/samples/doublet_2p.dat" "$fits/"
# C 1s: a strong line with a shoulder on either side, three Voigt lines on an active Shirley step.
cat >"$fits/c1s.qkt" <<'JSON'
{"format": "qktplot-session", "version": 2, "list": ["c1s_narrow.dat"],
 "picture": [{"file": "c1s_narrow.dat", "slot": 0, "colour": "#008000"}],
 "edits": {"X右移": "-4467", "X放大": "52", "Y上移": "60", "Y放大": "1.1"},
 "axes_follow_view": true, "residuals": true,
 "regions": [{"from": 1000, "to": 1170, "background": "linear", "fit": {"model":
   {"from": 1000, "to": 1170, "background": {"kind": "shirley-active"},
    "components": [{"name": "C-C", "shape": "voigt", "position": 1095, "fwhm": 40},
                   {"name": "C-O", "shape": "voigt", "position": 1120, "fwhm": 30},
                   {"name": "O-C=O", "shape": "voigt", "position": 1060, "fwhm": 30}]}}}]}
JSON
# A 2p doublet (2p3/2 the stronger, at the higher channel) with a broad satellite doublet beside it.
cat >"$fits/doublet.qkt" <<'JSON'
{"format": "qktplot-session", "version": 2, "list": ["doublet_2p.dat"],
 "picture": [{"file": "doublet_2p.dat", "slot": 0, "colour": "#008000"}],
 "edits": {"X右移": "-990", "X放大": "11.5", "Y上移": "30", "Y放大": "1.1"},
 "axes_follow_view": true, "residuals": true,
 "regions": [{"from": 1000, "to": 1900, "background": "linear", "fit": {"model":
   {"from": 1000, "to": 1900, "background": {"kind": "shirley-active"},
    "components": [
     {"name": "2p", "shape": "voigt", "position": 1815, "fwhm": 30, "doublet": {"splitting": -615, "orbital": "p"}},
     {"name": "sat", "shape": "gaussian", "position": 1645, "fwhm": 100,
      "doublet": {"splitting": -600, "orbital": "p"}}]}}}]}
JSON
fit_shot c1s.qkt docs/fit.png docs/fit-window.png
fit_shot doublet.qkt docs/fit-doublet.png

# The windows in English: the five samples from the command line, plotted
# with Enter in the list, the picture menu open from "Tools".
kill "$x_session_app_pid"
wait "$x_session_app_pid" 2>/dev/null || true
x_session_launch_with "$root/samples" "$root/build/release/app/qktplot" --language en \
  survey_wide.dat c1s_narrow.dat auger_group.dat doublet_2p.dat weak_lines.dat
main=$(x_session_find_window 'QKT Data Plot') || true
[ -n "$main" ] || fail "no English main window"
x_session_click_to_type "$main" 200 150
xdotool key End Home
sleep 0.5
shoot "$main" docs/english-list.png
xdotool key Return
plot=$(x_session_find_window 'QKT Plot') || true
[ -n "$plot" ] || fail "the English plot window did not appear"
x_session_move_frame "$plot" 20 460
sleep 1
info=$(xwininfo -id "$plot")
[[ "$info" =~ Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || fail "no size for the plot window"
x_session_click "$plot" $((BASH_REMATCH[1] - 20)) $((BASH_REMATCH[2] - 12))
x_session_poll 20 x_session_menu_shows || fail "the English picture menu did not open"
sleep 0.5
shoot "$plot" docs/english-plot.png 260 0

# Smaller files, where an optimiser is installed (the pictures are the same).
if command -v optipng >/dev/null; then
  optipng -quiet -o2 docs/derive-subtract.png docs/element-lines.png docs/periodic-table.png docs/quantify.png \
    docs/fit.png docs/fit-window.png docs/fit-doublet.png
fi

#!/usr/bin/env bash
# Smoke test of the real program: starts qktplot on a virtual X server, adds
# three spectra through its open dialog (typed names), plots them with Enter in
# the list, checks the curve colours in a screenshot, and ends the program from
# its context menu. Skipped (77) only when there is no Xvfb.
# Usage: smoke_test.sh QKTPLOT PIXEL_COUNT [SCREENSHOT]
# With SCREENSHOT, a picture of both windows side by side is saved there.
set -euo pipefail
app=$1
pixel_count=$2
keep_shot=${3:-}

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && sed 's/^/  qktplot: /' "$work/app.log"
  exit 1
}

# A virtual screen on a free display number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# Three spectra: one peak each, at channels 800, 1600 and 2400.
mkdir -p "$work/spectra" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
for n in 1 2 3; do
  awk -v n="$n" 'BEGIN {
    printf "%d %d.5 -%d 4\n", 100 * n, 10 * n, n
    for (k = 0; k < 4000; k++) print int(50000 * exp(-((k - 800 * n) / 150) ^ 2) + 700)
  }' >"$work/spectra/spectrum$n.dat"
done

# The program, in the English locale so that the dialog's caption is known, with
# fresh settings folders; started in the spectra folder, where its dialog opens.
(
  cd "$work/spectra"
  unset QT_QPA_PLATFORM
  export LC_ALL=C.UTF-8 LANGUAGE=C XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  exec "$app"
) >"$work/app.log" 2>&1 &
app_pid=$!

export LC_ALL=C.UTF-8
find_window() {  # the visible window captioned exactly $1
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
main=$(find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图"
eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X
main_y=$Y
[ "$main_x,$main_y" = "576,227" ] || fail "main window at $main_x,$main_y, not 576,227"
xprop -id "$main" _NET_WM_ICON | grep -q "32 x 32" || fail "the main window shows no 32 x 32 icon"

# 添加 (the first tool bar button) opens the open-file dialog; type three names.
xdotool mousemove $((main_x + 20)) $((main_y + 13)) click 1
dialog=$(find_window 'Open') || true
[ -n "$dialog" ] || fail "the open-file dialog did not open"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 15 '"spectrum3.dat" "spectrum1.dat" "spectrum2.dat"'
xdotool key Return
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || break; sleep 0.1; done

# Enter in the list plots all files.
xdotool mousemove $((main_x + 200)) $((main_y + 120)) click 1
xdotool key Return
plot=$(find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the plot window did not appear"
sleep 1

import -window root "$work/screen.png"
for colour in "0 128 0 green" "128 128 0 olive" "128 0 128 purple"; do
  set -- $colour
  count=$("$pixel_count" "$work/screen.png" "$1" "$2" "$3")
  [ "$count" -ge 100 ] || fail "only $count $4 pixels in the screenshot"
  echo "$4 pixels: $count"
done
if [ -n "$keep_shot" ]; then
  # Without a window manager the plot window covers the main window: move it below.
  xdotool windowmove --sync "$plot" 20 440
  sleep 0.5
  import -window root -crop 980x900+10+220 +repage "$keep_shot"
fi

# The context menu over the picture: Up takes its last item, 退出, which ends the program.
eval "$(xdotool getwindowgeometry --shell "$plot")"
xdotool mousemove $((X + 300)) $((Y + 300)) click 3
sleep 0.5
xdotool key Up Return
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after 退出"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"

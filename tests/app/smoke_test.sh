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
# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
cleanup() {
  x_session_end
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && sed 's/^/  qktplot: /' "$work/app.log"
  exit 1
}

x_session_start "$work"

# Three spectra: one peak each, at channels 800, 1600 and 2400.
mkdir -p "$work/spectra"
for n in 1 2 3; do
  awk -v n="$n" 'BEGIN {
    printf "%d %d.5 -%d 4\n", 100 * n, 10 * n, n
    for (k = 0; k < 4000; k++) print int(50000 * exp(-((k - 800 * n) / 150) ^ 2) + 700)
  }' >"$work/spectra/spectrum$n.dat"
done

# Started in the spectra folder, where its open dialog opens.
x_session_launch "$work/spectra" "$app"

main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图"
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$X,$Y" = "576,227" ] || fail "main window at $X,$Y, not 576,227"
xprop -id "$main" _NET_WM_ICON | grep -q "32 x 32" || fail "the main window shows no 32 x 32 icon"

# 添加 opens the open-file dialog; type three names.
x_session_open_files "$main" '"spectrum3.dat" "spectrum1.dat" "spectrum2.dat"'

# Enter in the list plots all files.
x_session_plot_all "$main" "$pixel_count"
plot=$x_session_plot_window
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
for _ in $(seq 100); do kill -0 "$x_session_app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$x_session_app_pid" 2>/dev/null && fail "the program did not end after 退出"
status=0
wait "$x_session_app_pid" || status=$?
x_session_app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"

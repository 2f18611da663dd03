#!/usr/bin/env bash
# Smoke test of the real program: starts qktplot on a virtual X server, adds
# three spectra through its open dialog (typed names), plots them with Enter in
# the list, checks the curve colours in a screenshot, and ends the program from
# its context menu. Skipped (77) only when a tool it needs is not installed.
# Where the windows stand and stack is window_manager_test.sh's part.
# Usage: smoke_test.sh QKTPLOT PIXEL_COUNT [SCREENSHOT]
# With SCREENSHOT, a picture of both windows side by side is saved there.
set -euo pipefail
app=$1
pixel_count=$2
keep_shot=${3:-}

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
x_session_begin

x_session_start "$work"

# Three spectra: one peak each, at channels 800, 1600 and 2400.
x_session_write_spectra "$work/spectra"

# Started in the spectra folder, where its open dialog opens.
x_session_launch "$work/spectra" "$app"

main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图"
icon=$(xprop -id "$main" _NET_WM_ICON)
[[ "$icon" == *"32 x 32"* ]] || fail "the main window shows no 32 x 32 icon"

# 添加 opens the open-file dialog; type three names.
x_session_open_files "$main" '"spectrum3.dat" "spectrum1.dat" "spectrum2.dat"'

# Enter in the list plots all files.
x_session_plot_all "$main" "$pixel_count"
plot=$x_session_plot_window
if [ -n "$keep_shot" ]; then
  # The plot window goes below the main window, and the screen is taken once the part of
  # the picture that the main window covered is drawn again (two screenshots alike).
  x_session_move_frame "$plot" 20 440
  shot() { import -window root -crop 980x925+10+217 +repage "$1"; }
  shot "$work/before.png"
  settled() {
    shot "$keep_shot"
    cmp -s "$work/before.png" "$keep_shot" && return 0
    mv "$keep_shot" "$work/before.png"
    return 1
  }
  x_session_poll 20 settled || fail "the screen did not settle after the plot window moved"
fi

# The context menu over the picture: Up takes its last item, 退出, which ends the program.
x_session_origin "$plot"
xdotool mousemove $((X + 300)) $((Y + 300)) click 3
x_session_poll 20 x_session_menu_shows || fail "no context menu over the picture"
xdotool key Up Return
program_ended() { ! kill -0 "$x_session_app_pid" 2>/dev/null; }
x_session_poll 20 program_ended || fail "the program did not end after 退出"
status=0
wait "$x_session_app_pid" || status=$?
x_session_app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
# Adding and plotting keep nothing of the program's for later runs (only the
# session and export dialogs keep their folders).
[ ! -e "$x_session_work/config/qktplot" ] || fail "the program wrote settings: $(ls -R "$x_session_work/config/qktplot")"
echo "PASS"

#!/usr/bin/env bash
# The program's windows under a real window manager (openbox on a virtual X
# server), which the offscreen window tests cannot show: where the frames
# stand, which windows stay on top when another one is activated, where the
# plot window comes back after the user moved and closed it, and which title
# bar buttons the windows ask for. Skipped (77) only when a tool it needs is
# not installed.
# Usage: window_manager_test.sh QKTPLOT PIXEL_COUNT
set -euo pipefail
app=$1
pixel_count=$2

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
x_session_begin

# title_bar_buttons WINDOW WHAT: the window asks for a system menu, a minimize and a close
# button and no maximize button (Motif hints, which window managers follow for their title
# bar buttons), and can be resized by its borders.
title_bar_buttons() {
  local hints flags functions decorations actions
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS)
  [[ "$hints" == *" = "* ]] || fail "$2 sets no _MOTIF_WM_HINTS"
  IFS=', ' read -r flags functions decorations _ <<<"${hints#* = }"
  # Flag 1: the functions are given; 2: the decorations. Bit 1 of either, "all but these", is off.
  [ $((flags & 3)) -eq 3 ] && [ $((functions & 1)) -eq 0 ] && [ $((decorations & 1)) -eq 0 ] \
    || fail "$2's Motif hints do not list its functions and decorations: $hints"
  # Functions: resize 2, minimize 8, maximize 16, close 32.
  [ $((functions & 2)) -ne 0 ] || fail "$2 cannot be resized: $hints"
  [ $((functions & 8)) -ne 0 ] || fail "$2 cannot be minimized: $hints"
  [ $((functions & 16)) -eq 0 ] || fail "$2 can be maximized: $hints"
  [ $((functions & 32)) -ne 0 ] || fail "$2 cannot be closed: $hints"
  # Decorations: system menu 16, minimize button 32, maximize button 64.
  [ $((decorations & 16)) -ne 0 ] || fail "$2 has no system menu: $hints"
  [ $((decorations & 32)) -ne 0 ] || fail "$2 has no minimize button: $hints"
  [ $((decorations & 64)) -eq 0 ] || fail "$2 has a maximize button: $hints"
  # What openbox makes of them (it draws a maximize button whatever the hints say).
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  for action in MINIMIZE RESIZE CLOSE; do
    [[ "$actions" == *"_NET_WM_ACTION_$action"* ]] || fail "$2 does not allow $action: $actions"
  done
}

x_session_start "$work"

# Three spectra, each with its own circle in the header.
x_session_write_spectra "$work/spectra"
x_session_launch "$work/spectra" "$app"

# The main window: its frame's corner at 576,227; on top of other windows.
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图"
x_session_expect_frame "$main" 576,227 "the main window"
x_session_has_state "$main" ABOVE \
  || fail "the main window is not kept above: $(xprop -id "$main" _NET_WM_STATE)"
title_bar_buttons "$main" "the main window"
echo "main window: frame at 576,227, kept above, no maximize button"

# The plot window, shown by Enter in the list: centred on the 1600 x 1200 screen, its outer
# size 921 x 717 (frame and status line included) giving the corner (1600 - 921) / 2, (1200 - 717) / 2.
x_session_open_files "$main" '"spectrum2.dat" "spectrum3.dat" "spectrum1.dat"'
x_session_plot_all "$main" "$pixel_count"
plot=$x_session_plot_window
x_session_expect_frame "$plot" 339,241 "the plot window, first shown"
x_session_has_state "$plot" ABOVE && fail "the plot window is kept above"
title_bar_buttons "$plot" "the plot window"
echo "plot window: first shown centred, frame at 339,241, no maximize button"

# The main window is activated, then the user clicks on the plot window, which the window
# manager activates and raises; then it is moved clear of the main window. The move is a
# request that the window manager handles after the click, so once the frame stands at its
# new place the click's raise is done too: the main window stays above.
wmctrl -i -a "$main"
x_session_poll 20 x_session_active "$main" || fail "the main window did not become active"
x_session_click_to_type "$plot" 200 500
x_session_move_frame "$plot" 40 480
x_session_active "$plot" || fail "the plot window lost the focus when moved"
x_session_stacked_above "$main" "$plot" \
  || fail "the active plot window covers the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
echo "activating the plot window leaves the main window above it"

# Closed and shown again by 全绘 (the fourth button), then closed and shown again by Enter in
# the list: each time it comes back where the user left it. (Qt gives a window a new X window
# each time it is shown after a close: it is looked up again.)
x_session_close "$plot"
x_session_click "$main" 140 13
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "全绘 did not show the closed plot window"
x_session_expect_frame "$plot" 40,480 "the plot window, shown by 全绘 after a move and a close"
x_session_close "$plot"
x_session_click_to_type "$main" 200 150
xdotool key Return
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "Enter in the list did not show the closed plot window"
x_session_expect_frame "$plot" 40,480 "the plot window, shown by Enter after a second close"
echo "plot window: back at 40,480 after each close"

# The geometry view of the first selected file (Ctrl+A in the list selects all; 查图 is the
# ninth button): its frame's corner at 283,165, on top of other windows, and still above the
# plot window when that is activated; closed and shown again, it comes back to the same place.
x_session_click_to_type "$main" 200 150
xdotool key ctrl+a
x_session_click "$main" 340 13
geometry=$(x_session_find_window "图形相互关系：$work/spectra/spectrum1.dat") || true
[ -n "$geometry" ] || fail "查图 showed no geometry view of spectrum1.dat"
x_session_expect_frame "$geometry" 283,165 "the geometry view"
x_session_has_state "$geometry" ABOVE \
  || fail "the geometry view is not kept above: $(xprop -id "$geometry" _NET_WM_STATE)"
title_bar_buttons "$geometry" "the geometry view"
x_session_click_to_type "$plot" 600 500
# Moving the plot window by one pixel orders the check after the click's raise (see above).
x_session_move_frame "$plot" 41 480
x_session_stacked_above "$main" "$plot" \
  || fail "the active plot window covers the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
x_session_stacked_above "$geometry" "$plot" \
  || fail "the active plot window covers the geometry view: $(xprop -root _NET_CLIENT_LIST_STACKING)"
x_session_close "$geometry"
x_session_click "$main" 340 13
geometry=$(x_session_find_window "图形相互关系：$work/spectra/spectrum1.dat") || true
[ -n "$geometry" ] || fail "查图 did not show the closed geometry view"
x_session_expect_frame "$geometry" 283,165 "the geometry view, shown again"
echo "geometry view: frame at 283,165, kept above the active plot window"

kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended by itself"
echo "PASS"

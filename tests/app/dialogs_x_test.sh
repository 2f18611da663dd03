#!/usr/bin/env bash
# The program's dialogs and tool windows under a real window manager (openbox
# on a virtual X server), where the main window stays on top: the message box
# raised while a session given on the command line opens stands above the
# main window (_NET_CLIENT_LIST_STACKING), so its first line is not covered;
# the Menu key over the picture opens the picture menu while an edit has the
# focus (the window system sends the edit a context menu of its own); the
# calibration dialog and the region table open beside the plot window, wholly
# on the screen and above the main window (the rule itself: window_placement_test). Skipped (77) only when a tool it
# needs is not installed.
# Usage: dialogs_x_test.sh QKTPLOT
set -euo pipefail
app=$1

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
x_session_begin

screen_width=1600
screen_height=1000
x_session_start "$work" "${screen_width}x${screen_height}"

# A session whose one file has a data-format error after 300 counts.
mkdir -p "$work/s"
awk 'BEGIN { print "100 10.5 -1 4"; for (k = 0; k < 300; k++) print 1400 + 40 * (k % 50); print "abc" }' \
  >"$work/s/bad.dat"
cat >"$work/s/morning.qkt" <<'SESSION'
{"format": "qktplot-session", "version": 1, "list": ["bad.dat"],
 "picture": [{"file": "bad.dat", "slot": 0, "colour": "#008000"}],
 "edits": {"X右移": "0", "X放大": "1.0", "Y上移": "0", "Y放大": "1.0"}}
SESSION
x_session_launch_with "$work/s" "$app" morning.qkt

main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图"
box=$(x_session_find_window '数据格式错误') || true
[ -n "$box" ] || fail "no message box captioned 数据格式错误"
x_session_poll 20 x_session_stacked_above "$box" "$main" \
  || fail "the message box opens under the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
echo "the session's message box stands above the main window"
xdotool windowfocus --sync "$box"
xdotool key Return
x_session_poll 20 x_session_hidden "$box" || fail "the message box did not close"

plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the plot window did not appear"
x_session_move_frame "$plot" 0 0

# menu_height: the height of the program's menu that shows (0 when none does).
menu_height() {
  local window info
  for window in $(xdotool search --onlyvisible --pid "$x_session_app_pid" 2>/dev/null); do
    info=$(xwininfo -id "$window" 2>/dev/null) || continue
    [[ "$info" == *"Override Redirect State: yes"* ]] || continue
    [[ "$(xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *_TOOLTIP* ]] && continue
    [[ "$info" =~ Height:\ +([0-9]+) ]] && echo "${BASH_REMATCH[1]}" && return 0
  done
  echo 0
}
menu_shows() { [ "$(menu_height)" -gt 0 ]; }
menu_gone() { [ "$(menu_height)" -eq 0 ]; }

# The focus in "X右移", the pointer over the picture, then the Menu key: the picture menu (its
# thirty-odd rows, more than 400 pixels), not the edit's own (undo, cut, copy...: under 200).
x_session_click_to_type "$plot" 70 12
X=0
Y=0
x_session_origin "$plot" || fail "no position of the plot window"
xdotool mousemove $((X + 300)) $((Y + 300))
xdotool key Menu
x_session_poll 20 menu_shows || fail "the Menu key over the picture opened no menu"
height=$(menu_height)
[ "$height" -gt 400 ] || fail "the Menu key over the picture with the focus in an edit opened a menu $height pixels tall, not the picture menu"
echo "the Menu key over the picture, the focus in an edit: the picture menu ($height pixels tall)"

# frame_size WINDOW: sets FRAME_WIDTH and FRAME_HEIGHT (the caller's own) to the outer size of
# the window's frame as the window manager draws it (its client area and the extents of _NET_FRAME_EXTENTS).
frame_size() {
  local info extents left right top bottom
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ "$extents" == *" = "* ]] || return 1
  IFS=', ' read -r left right top bottom <<<"${extents#* = }"
  info=$(xwininfo -id "$1") || return 1
  [[ "$info" =~ Width:\ +([0-9]+) ]] || return 1
  FRAME_WIDTH=$((BASH_REMATCH[1] + left + right))
  [[ "$info" =~ Height:\ +([0-9]+) ]] || return 1
  FRAME_HEIGHT=$((BASH_REMATCH[1] + top + bottom))
}
FRAME_WIDTH=0
FRAME_HEIGHT=0
frame_size "$plot" || fail "no frame of the plot window"
plot_width=$FRAME_WIDTH
plot_height=$FRAME_HEIGHT

# "能量标定…", the seventh row (after 重绘, 实时, 跟随, 复原视图, 适合数据, 上一视图).
xdotool key Down Down Down Down Down Down Down Return
dialog=$(x_session_find_window '能量标定') || true
[ -n "$dialog" ] || fail "the calibration dialog did not open"
# Beside the plot window (its frame at 0,0): to its right, level with its top.
x_session_expect_frame "$dialog" "$plot_width,0" "the calibration dialog"
x_session_poll 20 x_session_stacked_above "$dialog" "$main" \
  || fail "the calibration dialog opens under the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
echo "the calibration dialog opens beside the plot window, above the main window"
x_session_close "$dialog"

# The plot window low on the screen, its frame's bottom at the screen's: the region table
# (Shift + a drag across the picture), 760 pixels wide, has no room at either side of it, and
# opens above it, its frame's bottom on the plot window's top, wholly on the screen.
x_session_move_frame "$plot" 0 $((screen_height - plot_height))
x_session_origin "$plot" || fail "no position of the plot window"
xdotool mousemove $((X + 40)) $((Y + 25 + 300)) keydown shift mousedown 1 \
  mousemove $((X + 80)) $((Y + 25 + 300)) mousemove $((X + 120)) $((Y + 25 + 300)) mouseup 1 keyup shift
table=$(x_session_find_window '区域列表') || true
[ -n "$table" ] || fail "the region table did not open"
x_session_poll 20 frame_size "$table" || fail "no frame of the region table"
top=$((screen_height - plot_height - FRAME_HEIGHT))
[ "$top" -ge 0 ] || fail "no room above the plot window for the region table's $FRAME_HEIGHT rows"
x_session_expect_frame "$table" "0,$top" "the region table"
x_session_poll 20 x_session_stacked_above "$table" "$main" \
  || fail "the region table opens under the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
echo "the region table opens above the plot window (its frame at 0,$top), wholly on the screen, above the main window"

kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended by itself"
echo "PASS"

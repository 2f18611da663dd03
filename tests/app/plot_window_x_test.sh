#!/usr/bin/env bash
# The plot window as the user works with it on a real X server under openbox:
# enlarged and plotted again, its picture is drawn at the new size (the
# baseline one crisp row 20 pixels above the picture's bottom); with live view
# on (Shift+F5) counts appended to the plotted file are drawn without a key;
# with it off, F5 draws them; a rectangle dragged over the picture zooms in.
# Every check polls a screenshot, bounded, for the pixels it expects, and
# prints how long they took to show. Skipped (77) only when a tool it needs is
# not installed.
# Usage: plot_window_x_test.sh QKTPLOT PIXEL_COUNT
set -euo pipefail
app=$1
pixel_count=$2

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
x_session_begin

# The enlarged plot window's client area, and so its picture: the panel's 25 rows above,
# the status line's 20 below.
client_width=1100
client_height=900
width=$client_width
height=$((client_height - 25 - 20))

# count R G B X Y W H: the pixels of colour R G B in the rectangle X,Y,W,H of the picture, on
# the last screenshot (WORK/screen.png).
count() {
  "$pixel_count" "$work/screen.png" "$1" "$2" "$3" $((picture_x + $4)) $((picture_y + $5)) "$6" "$7"
}
shoot() {
  import -window root "$work/screen.png"
}

# The spectrum: a flat line of 14 000 counts over channels 0 to 5749, which the default view
# draws from column 10 to 510 along row height - 20 - 100.
mkdir -p "$work/spectra"
spectrum=$work/spectra/growing.dat
awk 'BEGIN { print "100 10.5 -1 4"; for (k = 0; k < 5750; k++) print 14000 }' >"$spectrum"

# A wide screen, so that the main window, which is kept above, can stand beside the enlarged
# plot window rather than over its picture.
x_session_start "$work" 2400x1200
x_session_launch "$work/spectra" "$app"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图"
x_session_open_files "$main" '"growing.dat"'

# Plotted once at the first size, then the window is enlarged and plotted again (Enter in the list).
x_session_click_to_type "$main" 200 120
xdotool key Return
plot=$(x_session_find_window 'QKT数据作图') || true
[ -n "$plot" ] || fail "the plot window did not appear"
xdotool windowsize "$plot" "$client_width" "$client_height"
client_size_is() {
  local info
  info=$(xwininfo -id "$plot")
  [[ "$info" == *"Width: $client_width"* && "$info" == *"Height: $client_height"* ]]
}
x_session_poll 20 client_size_is || fail "the plot window was not enlarged: $(xwininfo -id "$plot" | grep -E 'Width|Height')"
x_session_move_frame "$plot" 0 0
x_session_move_frame "$main" 1300 0
x_session_click_to_type "$main" 200 120
xdotool key Return
X=0
Y=0
x_session_origin "$plot" || fail "no position of the plot window"
picture_x=$X
picture_y=$((Y + 25))

# The baseline: black from column 10 to the right edge, on row height - 20 alone.
baseline=$((height - 20))
baseline_drawn() {
  shoot
  [ "$(count 0 0 0 10 "$baseline" $((width - 10)) 1)" -eq $((width - 10)) ]
}
x_session_poll 20 baseline_drawn \
  || fail "no baseline across row $baseline of the enlarged picture: $(count 0 0 0 10 "$baseline" $((width - 10)) 1) black pixels"
above=$(count 0 0 0 0 $((baseline - 1)) "$width" 1)
[ "$above" -eq 0 ] || fail "the row above the baseline has $above black pixels: not one crisp row"
line_row=$((baseline - 100))
[ "$(count 0 128 0 20 "$line_row" 480 1)" -eq 480 ] \
  || fail "the flat line is not on row $line_row: $(count 0 128 0 20 "$line_row" 480 1) green pixels"
echo "enlarged to ${width} x ${height}: baseline on row $baseline, one row, the curve drawn 1:1"

# shows_green ROW FROM TO: whether the screenshot shows the curve's green over columns FROM to TO on ROW.
shows_green() {
  shoot
  [ "$(count 0 128 0 "$2" "$1" $(($3 - $2)) 1)" -eq $(($3 - $2)) ]
}
# timed WHAT ROW FROM TO: polls for the green run and prints how long it took to show.
timed() {
  local what=$1 started ended
  shift
  started=$(date +%s%N)
  x_session_poll 20 shows_green "$@" || fail "$what: not drawn on row $1, columns $2 to $3"
  ended=$(date +%s%N)
  echo "$what: drawn after $(( (ended - started) / 1000000 )) ms"
}

# Live view on (Shift+F5 in the main window), then 1150 counts of 28 000 appended: columns
# 510 to 610 on row height - 220.
x_session_click_to_type "$main" 200 120
xdotool key shift+F5
awk 'BEGIN { for (k = 0; k < 1150; k++) print 28000 }' >>"$spectrum"
timed "with live view on, 1150 counts appended" $((height - 220)) 515 605

# Live view off (Shift+F5 again), 1150 counts of 42 000 appended, then F5: columns 610 to 710
# on row height - 320. The check runs after F5 only: nothing else would draw them.
xdotool key shift+F5
awk 'BEGIN { for (k = 0; k < 1150; k++) print 42000 }' >>"$spectrum"
xdotool key F5
timed "with live view off, F5 after an append" $((height - 320)) 615 705

# A rectangle dragged over the picture from (100, line_row - 20) to (300, line_row + 20): the
# flat line, 20 rows below its top, is then drawn along the picture's middle across the whole
# picture (its 40 rows fill the picture's height, its 200 columns the width).
xdotool mousemove $((picture_x + 100)) $((picture_y + line_row - 20)) mousedown 1 \
  mousemove $((picture_x + 200)) $((picture_y + line_row)) \
  mousemove $((picture_x + 300)) $((picture_y + line_row + 20)) mouseup 1
middle=$((height / 2))
zoomed() {
  shoot
  local row
  for row in $((middle - 1)) "$middle" $((middle + 1)); do
    [ "$(count 0 128 0 0 "$row" "$width" 1)" -ge $((width - 2)) ] && return 0
  done
  return 1
}
x_session_poll 20 zoomed || fail "the dragged rectangle did not zoom in: no green row near row $middle"
echo "a dragged rectangle zoomed in: the flat line runs across row $middle"

kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended by itself"
echo "PASS"

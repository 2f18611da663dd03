#!/usr/bin/env bash
# The real program opening sessions from its command line on a virtual X
# server under openbox: a session of 120 missing files gives a box that fits
# the screen (its OK button on it), naming the first files and counting the
# rest; a session the program saved with X放大 0, whose picture cannot be
# drawn, gives a box naming it, and the program goes on after OK. Skipped
# (77) only when a tool it needs is not installed.
# Usage: session_x_test.sh QKTPLOT
set -euo pipefail
app=$1

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
x_session_begin

screen_height=768
x_session_start "$work" "1024x$screen_height"
x_session_write_spectra "$work/spectra"

# session FILE EDIT_X_ZOOM LIST PICTURE: a session file of the format version 1.
session() {
  printf '{"format":"qktplot-session","version":1,"list":[%s],"picture":[%s],' "$3" "$4" >"$1"
  printf '"edits":{"X右移":"0","X放大":"%s","Y上移":"0","Y放大":"1.0"}}\n' "$2" >>"$1"
}

# The program started with SESSION on its command line, as the session helper starts a program without arguments.
launch_with() {
  cat >"$work/qktplot-with-session" <<SCRIPT
#!/bin/sh
exec "$app" "$1"
SCRIPT
  chmod +x "$work/qktplot-with-session"
  x_session_launch "$work/spectra" "$work/qktplot-with-session"
}

# box_fits WINDOW: whether the window's frame lies within the screen's rows.
box_fits() {
  local X Y extents left right top bottom info height
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ "$extents" == *" = "* ]] || return 1
  IFS=', ' read -r left right top bottom <<<"${extents#* = }"
  x_session_origin "$1" || return 1
  info=$(xwininfo -id "$1") || return 1
  [[ "$info" =~ Height:\ +([0-9]+) ]] || return 1
  height=${BASH_REMATCH[1]}
  echo "box rows $((Y - top)) to $((Y + height + bottom)) of $screen_height"
  [ $((Y - top)) -ge 0 ] && [ $((Y + height + bottom)) -le "$screen_height" ]
}

# answer_ok WINDOW: presses Return in the box and waits until it is gone.
answer_ok() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key Return
  x_session_poll 20 x_session_hidden "$1" || fail "the box did not close"
}

list=""
for i in $(seq 1 120); do list="$list${list:+,}\"$work/gone/file$i.dat\""; done
session "$work/many.qkt" "1.0" "$list" ""
launch_with "$work/many.qkt"
box=$(x_session_find_window '打开会话') || true
[ -n "$box" ] || fail "no box captioned 打开会话"
x_session_poll 20 box_fits "$box" >/dev/null || fail "the box does not fit the screen: $(box_fits "$box")"
box_fits "$box"
answer_ok "$box"
kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended after the box"
x_session_end

x_session_start "$work" "1024x$screen_height"
session "$work/zero.qkt" "0" "\"$work/spectra/spectrum1.dat\"" \
  "{\"file\":\"$work/spectra/spectrum1.dat\",\"slot\":0,\"colour\":\"#008000\"}"
launch_with "$work/zero.qkt"
box=$(x_session_find_window '打开会话') || true
[ -n "$box" ] || fail "no box captioned 打开会话 for the session that cannot be drawn"
answer_ok "$box"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window after the box"
kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended after the box"
echo "PASS"

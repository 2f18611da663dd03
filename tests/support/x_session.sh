# Helpers for driving the real program on a virtual X server (Xvfb) with
# xdotool; sourced by bash scripts that `set -euo pipefail` and define
# `fail MESSAGE`. Every file they make lives under the folder given to
# x_session_start, and x_session_end stops what they started.

x_session_work=""
x_session_xvfb_pid=""
x_session_app_pid=""
x_session_plot_window=""

# x_session_start WORK [WIDTHxHEIGHT]: a virtual screen on a free display number; sets DISPLAY.
x_session_start() {
  x_session_work=$1
  local size=${2:-1600x1200}
  exec 3>"$x_session_work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$x_session_work/xvfb.log" 2>&1 &
  x_session_xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$x_session_work/display" ] && break; sleep 0.1; done
  [ -s "$x_session_work/display" ] || fail "Xvfb did not start: $(cat "$x_session_work/xvfb.log")"
  export DISPLAY=":$(cat "$x_session_work/display")"
  export LC_ALL=C.UTF-8
}

# x_session_launch FOLDER PROGRAM [VAR=VALUE...]: starts PROGRAM in FOLDER (where its open
# dialog starts), in the English locale so that the dialog's caption is "Open", with fresh
# settings folders under the work folder and the extra environment given. Output goes to
# WORK/app.log.
x_session_launch() {
  local folder=$1 program=$2
  shift 2
  mkdir -p "$x_session_work/config" "$x_session_work/runtime"
  chmod 700 "$x_session_work/runtime"
  (
    cd "$folder"
    unset QT_QPA_PLATFORM
    export LC_ALL=C.UTF-8 LANGUAGE=C XDG_CONFIG_HOME="$x_session_work/config" \
           XDG_RUNTIME_DIR="$x_session_work/runtime"
    exec env "$@" "$program"
  ) >"$x_session_work/app.log" 2>&1 &
  x_session_app_pid=$!
}

# x_session_find_window CAPTION: the id of the visible window captioned exactly CAPTION (waits up to 30 s).
x_session_find_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

# x_session_open_files MAIN_WINDOW NAMES: presses 添加 (the first tool bar button) and types
# NAMES (each in double quotes) into the open dialog.
x_session_open_files() {
  local X Y WIDTH HEIGHT SCREEN WINDOW dialog
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 20)) $((Y + 13)) click 1
  dialog=$(x_session_find_window 'Open') || true
  [ -n "$dialog" ] || fail "the open-file dialog did not open"
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 15 "$2"
  xdotool key Return
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || break; sleep 0.1; done
}

# x_session_plot_all MAIN_WINDOW PIXEL_COUNT: clicks into the file list and presses Enter (plot
# all), then checks with the PIXEL_COUNT program that a screenshot (WORK/screen.png) shows the
# first three curve colours; sets x_session_plot_window to the plot window's id.
x_session_plot_all() {
  local X Y WIDTH HEIGHT SCREEN WINDOW pixel_count=$2 colour count
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 200)) $((Y + 120)) click 1
  xdotool key Return
  x_session_plot_window=$(x_session_find_window 'QKT数据作图') || true
  [ -n "$x_session_plot_window" ] || fail "the plot window did not appear"
  sleep 1
  import -window root "$x_session_work/screen.png"
  for colour in "0 128 0 green" "128 128 0 olive" "128 0 128 purple"; do
    set -- $colour
    count=$("$pixel_count" "$x_session_work/screen.png" "$1" "$2" "$3")
    [ "$count" -ge 100 ] || fail "only $count $4 pixels in the screenshot"
    echo "$4 pixels: $count"
  done
}

# x_session_end: stops the program and the X server.
x_session_end() {
  [ -n "$x_session_app_pid" ] && kill "$x_session_app_pid" 2>/dev/null || true
  [ -n "$x_session_xvfb_pid" ] && kill "$x_session_xvfb_pid" 2>/dev/null || true
  x_session_app_pid=""
  x_session_xvfb_pid=""
}

# Helpers for driving the real program on a virtual X server (Xvfb) under a
# real window manager (openbox) with xdotool and wmctrl; sourced by bash
# scripts that `set -euo pipefail`. They end a test with `fail MESSAGE`, which
# a script may define anew. Every file they
# make lives under the folder given to x_session_start, and x_session_end stops
# what they started. Nothing waits a fixed time: each step polls, bounded, for
# the state it needs and goes on as soon as it holds.

x_session_work=""
x_session_xvfb_pid=""
x_session_wm_pid=""
x_session_app_pid=""
x_session_plot_window=""

# x_session_need_tools [TOOL...]: ends the test as skipped (status 77) when a tool that the X
# session needs, or one of the TOOLs named, is not installed (scripts/deps.sh test installs them).
x_session_need_tools() {
  local tool
  for tool in Xvfb openbox xdotool wmctrl xprop xwininfo import "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/deps.sh test installs it)"
      exit 77
    fi
  done
}

# fail MESSAGE: ends the test as failed, with the program's output.
fail() {
  echo "FAIL: $*"
  [ -n "$x_session_work" ] && [ -f "$x_session_work/app.log" ] && sed 's/^/  qktplot: /' "$x_session_work/app.log"
  exit 1
}

# x_session_begin [TOOL...]: the start of a test: skips it unless its tools are installed
# (x_session_need_tools), makes its scratch folder `work` and, at its exit, stops what the
# session started and removes the folder.
x_session_begin() {
  x_session_need_tools "$@"
  work=$(mktemp -d)
  trap 'x_session_end; rm -rf "$work"' EXIT
}

# x_session_write_spectra FOLDER: three spectra of 4000 counts, spectrum1.dat to
# spectrum3.dat, one peak each at channels 800, 1600 and 2400, and each header a circle of
# its own.
x_session_write_spectra() {
  mkdir -p "$1"
  local n
  for n in 1 2 3; do
    awk -v n="$n" 'BEGIN {
      printf "%d %d.5 -%d 4\n", 100 * n, 10 * n, n
      for (k = 0; k < 4000; k++) print int(50000 * exp(-((k - 800 * n) / 150) ^ 2) + 700)
    }' >"$1/spectrum$n.dat"
  done
}

# x_session_poll SECONDS COMMAND [ARGUMENT...]: runs COMMAND until it succeeds, for at most
# SECONDS (the bound is generous: it only matters when the awaited state never comes);
# fails when the time is up.
x_session_poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -le "$deadline" ] || return 1
    sleep 0.05
  done
}

# x_session_start WORK [WIDTHxHEIGHT]: a virtual screen on a free display number with openbox
# managing its windows (its stock settings, none of the user's); sets DISPLAY. Returns once
# openbox has taken the screen: it announces itself with _NET_SUPPORTING_WM_CHECK on the root.
x_session_start() {
  x_session_work=$1
  local size=${2:-1600x1200}
  exec 3>"$x_session_work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$x_session_work/xvfb.log" 2>&1 &
  x_session_xvfb_pid=$!
  exec 3>&-
  x_session_poll 30 test -s "$x_session_work/display" \
    || fail "Xvfb did not start: $(cat "$x_session_work/xvfb.log")"
  export DISPLAY=":$(cat "$x_session_work/display")"
  export LC_ALL=C.UTF-8
  mkdir -p "$x_session_work/wm-config"
  XDG_CONFIG_HOME="$x_session_work/wm-config" openbox --sm-disable >"$x_session_work/openbox.log" 2>&1 &
  x_session_wm_pid=$!
  x_session_poll 30 x_session_wm_ready \
    || fail "openbox did not take the screen: $(cat "$x_session_work/openbox.log")"
}

# x_session_wm_ready: whether the window manager has announced itself on the root window.
x_session_wm_ready() {
  kill -0 "$x_session_wm_pid" 2>/dev/null || fail "openbox ended: $(cat "$x_session_work/openbox.log")"
  [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id #"* ]]
}

# x_session_launch FOLDER PROGRAM [VAR=VALUE...]: starts PROGRAM in FOLDER (where its open
# dialog starts), in the plain C locale (the program's texts and Qt's own are Chinese whatever
# the locale, so its open dialog's caption is "打开"), with fresh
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

# x_session_launch_with FOLDER PROGRAM ARGUMENT...: starts PROGRAM with its ARGUMENTs, as
# x_session_launch starts it (without extra environment).
x_session_launch_with() {
  local folder=$1 program=$2
  shift 2
  mkdir -p "$x_session_work/config" "$x_session_work/runtime"
  chmod 700 "$x_session_work/runtime"
  (
    cd "$folder"
    unset QT_QPA_PLATFORM
    export LC_ALL=C.UTF-8 LANGUAGE=C XDG_CONFIG_HOME="$x_session_work/config" \
           XDG_RUNTIME_DIR="$x_session_work/runtime"
    exec "$program" "$@"
  ) >"$x_session_work/app.log" 2>&1 &
  x_session_app_pid=$!
}

# x_session_find_window CAPTION: the id of the visible window captioned exactly CAPTION (waits up to 30 s).
x_session_find_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

# x_session_origin WINDOW: sets X and Y (the caller's own, declared local) to the screen
# position of the window's client area, inside the frame that the window manager draws.
# (xdotool's getwindowgeometry adds the frame once more under a window manager.)
x_session_origin() {
  local info
  info=$(xwininfo -id "$1") || return 1
  [[ "$info" =~ Absolute\ upper-left\ X:\ +(-?[0-9]+) ]] || return 1
  X=${BASH_REMATCH[1]}
  [[ "$info" =~ Absolute\ upper-left\ Y:\ +(-?[0-9]+) ]] || return 1
  Y=${BASH_REMATCH[1]}
}

# x_session_frame WINDOW: prints "LEFT,TOP", the screen position of the outer corner of the
# window's frame: its client area less the frame's left and top extents that the window
# manager publishes in _NET_FRAME_EXTENTS. Fails while the window is not framed.
x_session_frame() {
  local X Y extents left right top bottom
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ "$extents" == *" = "* ]] || return 1
  IFS=', ' read -r left right top bottom <<<"${extents#* = }"
  x_session_origin "$1" || return 1
  echo "$((X - left)),$((Y - top))"
}

# x_session_frame_at WINDOW LEFT,TOP: whether the window's frame is at LEFT,TOP.
x_session_frame_at() {
  [ "$(x_session_frame "$1")" = "$2" ]
}

# x_session_expect_frame WINDOW LEFT,TOP WHAT: waits until the window's frame is at
# LEFT,TOP, or fails naming WHAT and where its frame is.
x_session_expect_frame() {
  x_session_poll 20 x_session_frame_at "$1" "$2" \
    || fail "$3: frame at $(x_session_frame "$1" || echo '(none)'), not $2"
}

# x_session_viewable WINDOW: whether the window is mapped and shows. (Tests on a whole output,
# not `| grep -q`: under pipefail a grep that stops early can fail the pipeline.)
x_session_viewable() {
  [[ "$(xwininfo -id "$1" 2>/dev/null)" == *"Map State: IsViewable"* ]]
}

# x_session_hidden WINDOW: whether the window does not show (unmapped or gone).
x_session_hidden() {
  ! x_session_viewable "$1"
}

# x_session_has_state WINDOW STATE: whether the window's _NET_WM_STATE holds _NET_WM_STATE_STATE.
x_session_has_state() {
  [[ "$(xprop -id "$1" _NET_WM_STATE)," =~ [\ =]_NET_WM_STATE_$2, ]]
}

# x_session_active WINDOW: whether the window manager reports WINDOW as the active window.
x_session_active() {
  [[ "$(xprop -root _NET_ACTIVE_WINDOW)" =~ window\ id\ #\ (0x[0-9a-f]+) ]] \
    && [ $((BASH_REMATCH[1])) -eq "$1" ]
}

# x_session_stacked_above UPPER LOWER: whether the window manager stacks window UPPER above
# window LOWER (_NET_CLIENT_LIST_STACKING lists the managed windows from the bottom up).
x_session_stacked_above() {
  local list index=0 upper=-1 lower=-1 id
  list=$(xprop -root _NET_CLIENT_LIST_STACKING)
  [[ "$list" == *"window id # "* ]] || return 1
  list=${list#*window id # }
  list=${list//,/}
  for id in $list; do
    [ $((id)) -eq "$1" ] && upper=$index
    [ $((id)) -eq "$2" ] && lower=$index
    index=$((index + 1))
  done
  [ "$upper" -ge 0 ] && [ "$lower" -ge 0 ] && [ "$upper" -gt "$lower" ]
}

# x_session_move_frame WINDOW LEFT TOP: asks the window manager to move the window's frame to
# LEFT,TOP (_NET_MOVERESIZE_WINDOW, as a pager or a drag of the title bar has it moved) and
# waits until it is there. The request names north-west gravity, so that LEFT,TOP is the
# frame's corner whatever gravity the window asks for (Qt asks for north-west on a window's
# first showing, static later).
x_session_move_frame() {
  wmctrl -i -r "$1" -e "1,$2,$3,-1,-1"
  x_session_expect_frame "$1" "$2,$3" "the moved window"
}

# x_session_close WINDOW: closes the window as its title bar's close button does (the window
# manager's _NET_CLOSE_WINDOW) and waits until it no longer shows.
x_session_close() {
  wmctrl -i -c "$1"
  x_session_poll 20 x_session_hidden "$1" || fail "window $1 did not close"
}

# x_session_click WINDOW X Y: a left click at X,Y in the window's client area.
x_session_click() {
  local X Y
  x_session_origin "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# x_session_click_to_type WINDOW X Y: a left click at X,Y in the window's client area, for keys
# to be typed there next: waits until the window manager has made the window active (openbox
# gives the focus on a click, a step after the click itself). Not for clicks that show another
# window, which may take the focus at once.
x_session_click_to_type() {
  x_session_click "$@"
  x_session_poll 20 x_session_active "$1" || fail "window $1 did not become active after a click on it"
}

# x_session_menu_shows: whether a menu of the program shows: one of its windows that shows
# outside the window manager's care (override-redirect), other than a tooltip.
x_session_menu_shows() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$x_session_app_pid" 2>/dev/null); do
    [[ "$(xwininfo -id "$window" 2>/dev/null)" == *"Override Redirect State: yes"* ]] || continue
    [[ "$(xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *_TOOLTIP* ]] && continue
    return 0
  done
  return 1
}

# x_session_open_files MAIN_WINDOW NAMES: presses 添加 (the first tool bar button) and types
# NAMES (each in double quotes) into the open dialog.
x_session_open_files() {
  local dialog
  x_session_click "$1" 20 13
  dialog=$(x_session_find_window '打开') || true
  [ -n "$dialog" ] || fail "the open-file dialog did not open"
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 15 "$2"
  xdotool key Return
  x_session_poll 20 x_session_hidden "$dialog" || fail "the open-file dialog did not close"
}

# x_session_colours_show PIXEL_COUNT: whether a screenshot (WORK/screen.png) shows at least 100
# pixels of each of the first three curve colours; writes the counts to WORK/colours.txt.
x_session_colours_show() {
  local pixel_count=$1 colour count
  import -window root "$x_session_work/screen.png"
  : >"$x_session_work/colours.txt"
  for colour in "0 128 0 green" "128 128 0 olive" "128 0 128 purple"; do
    set -- $colour
    count=$("$pixel_count" "$x_session_work/screen.png" "$1" "$2" "$3")
    echo "$4 pixels: $count" >>"$x_session_work/colours.txt"
    [ "$count" -ge 100 ] || return 1
  done
}

# x_session_plot_all MAIN_WINDOW PIXEL_COUNT: clicks into the file list and presses Enter (plot
# all), then checks with the PIXEL_COUNT program that a screenshot (WORK/screen.png) shows the
# first three curve colours; sets x_session_plot_window to the plot window's id.
x_session_plot_all() {
  local pixel_count=$2
  x_session_click_to_type "$1" 200 120
  xdotool key Return
  x_session_plot_window=$(x_session_find_window 'QKT数据作图') || true
  [ -n "$x_session_plot_window" ] || fail "the plot window did not appear"
  # The curves are drawn while the window shows: the screenshot is taken until all three show.
  x_session_poll 30 x_session_colours_show "$pixel_count" \
    || fail "the screenshot lacks curve colours: $(tr '\n' ' ' <"$x_session_work/colours.txt")"
  cat "$x_session_work/colours.txt"
}

# x_session_end: stops the program, the window manager and the X server.
x_session_end() {
  [ -n "$x_session_app_pid" ] && kill "$x_session_app_pid" 2>/dev/null || true
  [ -n "$x_session_wm_pid" ] && kill "$x_session_wm_pid" 2>/dev/null || true
  [ -n "$x_session_xvfb_pid" ] && kill "$x_session_xvfb_pid" 2>/dev/null || true
  x_session_app_pid=""
  x_session_wm_pid=""
  x_session_xvfb_pid=""
}

#!/usr/bin/env bash
# The real program started with FILE arguments on a virtual X server: the
# three spectra named on its command line (one of them through "--", one by a
# relative path with "..") are in the list at start, so Enter in the list plots
# all three, and the curve colours show in a screenshot. Skipped (77) only when
# a tool it needs is not installed.
# Usage: command_line_x_test.sh QKTPLOT PIXEL_COUNT
set -euo pipefail
app=$1
pixel_count=$2

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
x_session_begin

x_session_start "$work"
x_session_write_spectra "$work/spectra"
mkdir -p "$work/spectra/sub"
# The program with its arguments, as the session helper starts a program without them.
cat >"$work/qktplot-with-files" <<SCRIPT
#!/bin/sh
exec "$app" spectrum3.dat ../spectra/spectrum1.dat -- "$work/spectra/sub/../spectrum2.dat"
SCRIPT
chmod +x "$work/qktplot-with-files"
x_session_launch "$work/spectra" "$work/qktplot-with-files"

main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "no main window captioned QKT数据绘图: $(cat "$work/app.log")"
# Nothing added through the dialog: Enter plots the three files of the command line.
x_session_plot_all "$main" "$pixel_count"
kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended by itself"
echo "PASS"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
# Usage: scripts/deps.sh [run|package|test|bench]
set -euo pipefail
# qt6-base-dev holds QtPrintSupport too (printing the picture); its run-time
# library libqt6printsupport6 comes with it, and dpkg-shlibdeps adds it to the package's Depends.
need=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
      qt6-l10n-tools
      libjpeg62-turbo-dev libpng-dev libicu-dev libgsl-dev libcerf-dev fonts-noto-cjk fonts-dejavu-core)
mode=${1:-test}
if [ "$mode" = test ] || [ "$mode" = bench ]; then
  need+=(libgtest-dev libbenchmark-dev xvfb xauth openbox wmctrl xdotool x11-utils imagemagick clang libclang-rt-14-dev
        python3 desktop-file-utils python3-scipy python3-lmfit lintian appstream man-db clang-format-14 git
        librsvg2-bin poppler-utils)  # vector pictures rasterised back in their tests
fi
if [ "$mode" != run ]; then
  need+=(dpkg-dev)  # dpkg-shlibdeps works out the package's dependencies
fi
if [ "$mode" = bench ]; then
  # bench/compare sets these beside qktplot-render (kst2, gracebat, veusz, gnuplot, matplotlib);
  # bench/window_speed sets xmgrace (grace) beside qktplot
  need+=(gnuplot-nox python3-matplotlib kst grace veusz time libxdamage1)
  # bench/xylib measures xylib on the files the readers of other programs' spectra take (the program does not link it)
  need+=(libxy-dev)
fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

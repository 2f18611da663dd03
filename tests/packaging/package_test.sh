#!/usr/bin/env bash
# The Debian package, end to end, without touching the system: makes the .deb
# with CPack into a scratch folder, runs lintian on it (no error, no warning),
# checks its control fields and that its
# Depends covers every library the packaged programs load, unpacks it with
# dpkg-deb -x into a scratch root, checks the installed files (the AppStream
# metadata with appstreamcli, the desktop entry with desktop-file-validate) and (for a
# Release build) that the programs carry Debian's hardening, then starts the
# installed program from that root on a virtual X server with a window
# manager, adds three installed samples through its open dialog, plots them
# and checks the curves in a screenshot. Skipped (77) only when a tool it
# needs is not installed.
# Usage: package_test.sh CPACK CPACK_CONFIG PIXEL_COUNT SOURCE_DIR HAS_RENDER PYTHON BUILD_TYPE VERSION
set -euo pipefail
cpack=$1
cpack_config=$2
pixel_count=$3
source_dir=$4
has_render=$5
python=$6
build_type=$7
version=$8

# shellcheck source=../support/x_session.sh
source "$source_dir/tests/support/x_session.sh"
x_session_begin dpkg-deb dpkg-shlibdeps readelf lintian appstreamcli desktop-file-validate

# The package.
"$cpack" --config "$cpack_config" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/qktplot_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single qktplot_*.deb"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

# lintian with its default profile: not one error or warning (nor an override
# that hides one: the package carries none).
lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian.log" 2>"$work/lintian.err" \
  || fail "lintian: $(cat "$work/lintian.log" "$work/lintian.err")"
! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian: $(cat "$work/lintian.log")"
echo "lintian: no error, no warning"
# Nothing runs ldconfig: the drawing part is a private module.
for script in postinst postrm; do
  ! dpkg-deb -I "$deb" "$script" >/dev/null 2>&1 || fail "the package has a $script: $(dpkg-deb -I "$deb" "$script")"
done

[ "$(field Package)" = qktplot ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "qktplot team <qktplot@lists.example.org>" ] || fail "Maintainer is '$(field Maintainer)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not the project's $version"
[ -n "$(field Description)" ] || fail "no Description"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
info=$(dpkg-deb -I "$deb")
grep -q "^ Depends: " <<<"$info" || fail "no Depends line in dpkg-deb -I"
depends=" $(field Depends | tr ',' '\n' | sed 's/(.*)//; s/ //g' | tr '\n' ' ') "
has_depend() { [[ "$depends" == *" $1 "* ]]; }
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n; do
  has_depend "$package" || fail "Depends lacks $package: $(field Depends)"
done
[[ "$(field Recommends)" == *fonts-noto-cjk* ]] || fail "Recommends lacks fonts-noto-cjk: $(field Recommends)"
[[ "$(field Recommends)" == *xdg-utils* ]] || fail "Recommends lacks xdg-utils: $(field Recommends)"

# The files.
root=$work/root
dpkg-deb -x "$deb" "$root"
programs=(qktplot)
[ "$has_render" = 1 ] && programs+=(qktplot-render)
for program in "${programs[@]}"; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is missing or not executable"
done
# The renderer's drawing part, which it loads at run time (every library file the package holds).
modules=()
[ "$has_render" = 1 ] && mapfile -t modules < <(cd "$root" && find . -path './usr/lib/*qktplot/qktplot-render-drawing.so')
[ "$has_render" = 0 ] || [ ${#modules[@]} -eq 1 ] || fail "no single qktplot-render-drawing.so under usr/lib"
desktop=$root/usr/share/applications/qktplot.desktop
png=$root/usr/share/icons/hicolor/32x32/apps/qktplot.png
svg=$root/usr/share/icons/hicolor/scalable/apps/qktplot.svg
for file in "$desktop" "$png" "$svg"; do
  [ -f "$file" ] || fail "${file#"$root"/} is missing"
done
"$python" "$source_dir/tests/resources/check_desktop_entry.py" "$desktop" || fail "installed desktop entry"
"$python" "$source_dir/tests/resources/check_icon.py" "$png" "$svg" || fail "installed icon"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
metainfo=$root/usr/share/metainfo/org.example.qktplot.metainfo.xml
[ -f "$metainfo" ] || fail "${metainfo#"$root"/} is missing"
# Every message counts: an error, a warning, even an info or pedantic note fails.
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
! grep -Eq '^[EWIP]: ' <<<"$out" || fail "appstreamcli validate: $out"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
# The manual pages and the changelog, compressed as Debian has them, with the project's version.
doc=$root/usr/share/doc/qktplot
pages=(qktplot)
[ "$has_render" = 1 ] && pages+=(qktplot-render)
for page in "${pages[@]}"; do
  file=$root/usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "${file#"$root"/} is missing"
  zcat "$file" | grep -q "^\.TH ${page^^} 1 .*\"qktplot $version\"" || fail "$page.1 does not name version $version"
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null) || fail "man $page: $out"
  [ -z "$out" ] || fail "man $page: $out"
done
zcat "$doc/changelog.gz" | head -1 | grep -q "^qktplot ($version) " || fail "the changelog's first entry is not $version"
grep -q '^License: GPL-3+$' "$doc/copyright" || fail "the copyright file names no GPL-3+ licence"
samples=$root/usr/share/qktplot/samples
for sample in "$source_dir"/samples/*.dat; do
  cmp -s "$sample" "$samples/$(basename "$sample")" || fail "sample $(basename "$sample") not installed as it is"
done
unexpected=$(cd "$root" && find . -type f ! -path ./usr/bin/qktplot ! -path ./usr/bin/qktplot-render \
  ! -path './usr/lib/*qktplot/qktplot-render-drawing.so' \
  ! -path './usr/share/man/man1/qktplot*.1.gz' ! -path ./usr/share/metainfo/org.example.qktplot.metainfo.xml \
  ! -path ./usr/share/doc/qktplot/copyright ! -path ./usr/share/doc/qktplot/changelog.gz \
  ! -path ./usr/share/applications/qktplot.desktop ! -path './usr/share/icons/hicolor/*/apps/qktplot.*' \
  ! -path './usr/share/qktplot/samples/*.dat')
[ -z "$unexpected" ] || fail "unexpected files in the package: $unexpected"

# Every library the programs load comes from a package the .deb depends on.
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for binary in "${programs[@]/#/usr/bin/}" "${modules[@]}"; do
  program=$(basename "$binary")
  for soname in $(readelf -d "$root/$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$soname" 2>/dev/null | grep ":$arch: " | cut -d: -f1 | sort -u | head -1) || true
    # A package that is not Multi-Arch: same (libcerf1) is listed without its
    # architecture: taken where it holds the library in this architecture's folder.
    [ -n "$owner" ] || owner=$(dpkg -S "*/$soname" 2>/dev/null | grep -E "^[^:]+: (/usr)?/lib/$multiarch/" |
      cut -d: -f1 | sort -u | head -1) || true
    [ -n "$owner" ] || fail "no installed package holds $soname"
    has_depend "$owner" || fail "$program needs $soname from $owner, which Depends lacks: $(field Depends)"
  done
done
echo "package: $(basename "$deb"); Depends: $(field Depends)"

# The installed renderer finds its drawing part and draws.
if [ "$has_render" = 1 ]; then
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/qktplot-render" -o "$work/rendered.png" "$samples/c1s_narrow.dat" \
    >"$work/render.log" 2>&1 || fail "the installed qktplot-render failed: $(cat "$work/render.log")"
  [ -s "$work/rendered.png" ] || fail "the installed qktplot-render wrote no picture"
fi

# Release builds carry Debian's hardening (cmake/Hardening.cmake); the
# sanitizer build goes without it.
# linked_hard WHAT FILE: FILE is linked with -z now and -z relro and uses the stack protector.
linked_hard() {
  local dynamic
  dynamic=$(readelf -dW "$2")
  grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" \
    || fail "$1 is not linked with -z now (no BIND_NOW)"
  # (Whole outputs are tested: under pipefail a grep -q that stops early can fail the pipeline.)
  [[ "$(readelf -lW "$2")" == *GNU_RELRO* ]] || fail "$1 is not linked with -z relro (no GNU_RELRO segment)"
  [[ "$(readelf --dyn-syms -W "$2")" == *__stack_chk_fail* ]] \
    || fail "$1 has no stack protector (__stack_chk_fail not used)"
}
# hardening PROGRAM [MODULE...]: the program is position-independent and linked hard, and so
# are the modules it loads; together they use fortified libc functions. (The renderer's
# program is small and calls no libc function that fortification can check; its drawing
# part does.)
hardening() {
  local program=$1 file=$root/usr/bin/$1 module fortified
  shift
  grep -Eq 'Type:[[:space:]]+DYN' <<<"$(readelf -hW "$file")" \
    || fail "$program is not position-independent (ELF type not DYN)"
  grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$(readelf -dW "$file")" || fail "$program has no PIE in FLAGS_1"
  linked_hard "$program" "$file"
  for module in "$@"; do
    linked_hard "$module" "$root/$module"
  done
  fortified=$(for f in "$file" "${@/#/$root/}"; do readelf --dyn-syms -W "$f"; done \
    | grep -Eo '__[a-z0-9_]+_chk\b' | grep -v '^__stack_chk' | sort -u | tr '\n' ' ') || true
  [ -n "$fortified" ] || fail "$program uses no fortified libc function (no __*_chk symbol)"
  echo "hardening of $program${1:+ and its drawing part}: PIE, BIND_NOW, GNU_RELRO, stack protector; fortified: $fortified"
}
if [ "$build_type" = Release ]; then
  hardening qktplot
  [ "$has_render" = 0 ] || hardening qktplot-render "${modules[@]}"
else
  echo "hardening not checked: a ${build_type:-plain} build, which goes without it"
fi

# The installed program, started from the scratch root with three installed samples.
x_session_start "$work"
x_session_launch "$samples" "$root/usr/bin/qktplot"
main=$(x_session_find_window 'QKT数据绘图') || true
[ -n "$main" ] || fail "the installed program shows no main window captioned QKT数据绘图"
icon=$(xprop -id "$main" _NET_WM_ICON)
grep -q "32 x 32" <<<"$icon" || fail "the main window shows no 32 x 32 icon"
# Listed in name order they take green, olive and purple.
x_session_open_files "$main" '"survey_wide.dat" "auger_group.dat" "c1s_narrow.dat"'
x_session_plot_all "$main" "$pixel_count"
kill -0 "$x_session_app_pid" 2>/dev/null || fail "the program ended by itself"
echo "PASS"

# What `cmake --install` puts where, and the Debian package that CPack makes of it.
# The one version is the project's (CMakeLists.txt): it feeds --version, the
# manual pages, the changelog and the AppStream release.

# The Maintainer field of the Debian package, and the changelog's signature: the
# project's team. (Not a cache entry, so that a build folder configured before
# keeps no other address.)
set(QKT_PACKAGE_MAINTAINER "qktplot team <qktplot@lists.example.org>")
# The date of this version's release: the changelog, the AppStream release and the manual pages.
set(QKT_RELEASE_DATE 2026-12-15)
set(QKT_RELEASE_DATE_RFC2822 "Tue, 15 Dec 2026 00:00:00 +0000")
set(QKT_APPSTREAM_ID org.example.qktplot)
set(QKT_SCREENSHOT_URL https://qktplot.example.org/screenshots)

if(QKT_BUILD_APP)
  install(TARGETS qktplot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(QKT_BUILD_RENDER)
  install(TARGETS qktplot-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The renderer's drawing part, which it loads from here (tools/render/drawing.h);
  # a module, not an executable.
  install(TARGETS qktplot-render-drawing LIBRARY DESTINATION ${QKT_DRAWING_MODULE_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

install(FILES resources/qktplot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/qktplot.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES resources/qktplot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
file(GLOB qkt_samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.dat)
install(FILES ${qkt_samples} DESTINATION ${CMAKE_INSTALL_DATADIR}/qktplot/samples)

# The manual pages, the changelog and the AppStream metadata, with the version
# filled in; manual pages and changelog compressed as Debian has them.
set(qkt_packaging ${PROJECT_BINARY_DIR}/packaging)
set(qkt_compressed)
set(qkt_manual_pages)
if(QKT_BUILD_APP)
  list(APPEND qkt_manual_pages qktplot.1)
endif()
if(QKT_BUILD_RENDER)
  list(APPEND qkt_manual_pages qktplot-render.1)
endif()
foreach(file IN LISTS qkt_manual_pages ITEMS changelog)
  configure_file(packaging/${file}.in ${qkt_packaging}/${file} @ONLY)
  add_custom_command(OUTPUT ${qkt_packaging}/${file}.gz
    COMMAND gzip -9nkf ${qkt_packaging}/${file}
    DEPENDS ${qkt_packaging}/${file} ${PROJECT_SOURCE_DIR}/packaging/${file}.in
    COMMENT "Compressing ${file}")
  list(APPEND qkt_compressed ${qkt_packaging}/${file}.gz)
endforeach()
add_custom_target(qkt_packaging_files ALL DEPENDS ${qkt_compressed})
configure_file(packaging/qktplot.metainfo.xml.in ${qkt_packaging}/${QKT_APPSTREAM_ID}.metainfo.xml @ONLY)

list(TRANSFORM qkt_manual_pages APPEND .gz)
list(TRANSFORM qkt_manual_pages PREPEND ${qkt_packaging}/)
install(FILES ${qkt_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${qkt_packaging}/${QKT_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright ${qkt_packaging}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qktplot)
set(CPACK_PACKAGE_VENDOR "qktplot team")
set(CPACK_PACKAGE_CONTACT "${QKT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Electron energy spectrum plotter")
# The extended description, in lines that fit a terminal (at most 80 characters).
set(CPACK_PACKAGE_DESCRIPTION [=[qktplot lists electron energy spectra (.dat files: a header line and one
count per channel), overlays them as coloured curves, shifts and zooms the
picture, reads energy and count at a clicked point, saves the picture as JPEG
and shows the circle that a file's header describes.
.
qktplot-render draws the same pictures into PNG or JPEG files without a
display.]=])
set(CPACK_PACKAGE_INSTALL_DIRECTORY qktplot)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://qktplot.example.org/)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs link: Qt 6 Core, Gui, Widgets and PrintSupport,
# libjpeg62-turbo, ICU, GSL, libcerf (the line fit, once a program calls it), the C++
# runtime. Qt loads its platform plugins and its own translations (the Chinese texts of its dialogs and buttons) at run time, so those
# packages are named here; the Chinese captions need a CJK font, and "查数" opens files
# through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils")
include(CPack)

# What `cmake --install` puts where, and the Debian package that CPack makes of it.

if(QKT_BUILD_APP)
  install(TARGETS qktplot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(QKT_BUILD_RENDER)
  install(TARGETS qktplot-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES resources/qktplot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/qktplot.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES resources/qktplot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
file(GLOB qkt_samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.dat)
install(FILES ${qkt_samples} DESTINATION ${CMAKE_INSTALL_DATADIR}/qktplot/samples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qktplot)
set(CPACK_PACKAGE_VENDOR "qktplot developers")
set(QKT_PACKAGE_MAINTAINER "qktplot developers <qktplot@localhost>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QKT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Electron energy spectrum plotter")
set(CPACK_PACKAGE_DESCRIPTION
    "qktplot lists electron energy spectra (.dat files: a header line and one count per channel), overlays them as coloured curves, shifts and zooms the picture, reads energy and count at a clicked point, saves the picture as JPEG and shows the circle that a file's header describes.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY qktplot)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs link: Qt 6 Core, Gui and Widgets,
# libjpeg62-turbo, ICU, the C++ runtime. Qt loads its platform plugins at run time, so that
# package is named here; the Chinese captions need a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)

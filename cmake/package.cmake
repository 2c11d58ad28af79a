# The Debian package: cpack -G DEB. It installs under /usr whatever the build's own prefix; a
# build configured with the Debian layout puts the program in /usr/games:
#   cmake -S . -B b -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games &&
#   cmake --build b && (cd b && cpack -G DEB)
# A distribution's own package is built from packaging/debian instead (scripts/package).
set(CPACK_PACKAGE_NAME karnea6)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Karnea 6 authors")
set(CPACK_PACKAGE_CONTACT "The Karnea 6 authors <karnea6@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical shoot-'em-up with nine flying cats")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is the summary; these lines follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Choose one of nine flying cats and fly it up through seven stages of an
ancient site while enemies and dense bullet patterns come down from the top:
bosses, bombs, combos and level blasts, in one small window with Japanese
text. Plays with the keyboard or a game controller.")
# The runtime libraries found by dpkg-shlibdeps, and the system's fonts and soundfont.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's changelog and copyright go into the package's doc folder, in place of the licence
# (the copyright file carries it); CPack passes the script only the CPACK_ variables.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_docs.cmake)
set(CPACK_KARNEA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/debian)
set(CPACK_KARNEA_GZIP ${KARNEA_GZIP})
set(CPACK_KARNEA_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_GENERATOR DEB)
include(CPack)

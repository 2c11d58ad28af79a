# Installation rules: the game, its data, a desktop entry, an icon and a manual page.
# bin/karnea6 finds its runtime in ../share/karnea6/ (relative to itself), so any prefix and
# DESTDIR work: cmake --install build --prefix /usr, or DESTDIR=/tmp/stage cmake --install build.
include(GNUInstallDirs)
set(KARNEA_SHARE ${CMAKE_INSTALL_DATADIR}/karnea6)

install(TARGETS karnea6 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KARNEA_RUNTIME_DIR}/cg ${KARNEA_RUNTIME_DIR}/fonts ${KARNEA_RUNTIME_DIR}/soundfont
        DESTINATION ${KARNEA_SHARE})
# The build's records are the developer's: the installed ones are always fresh.
install(DIRECTORY ${KARNEA_RUNTIME_DIR}/dat DESTINATION ${KARNEA_SHARE}
        PATTERN my.dat EXCLUDE PATTERN name.dat EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(CODE "execute_process(COMMAND \${CMAKE_COMMAND}
  -DDAT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KARNEA_SHARE}/dat
  -P ${CMAKE_SOURCE_DIR}/assets/first_records.cmake)")
install(FILES ${CMAKE_SOURCE_DIR}/data/karnea6.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KARNEA_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/karnea6.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

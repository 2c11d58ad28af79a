# Installation rules, every path from GNUInstallDirs: the program in CMAKE_INSTALL_BINDIR, its
# data in CMAKE_INSTALL_DATADIR/karnea6 (read in place; the program finds it through the relative
# path worked out when configuring), the desktop entry, icons and metainfo under
# CMAKE_INSTALL_DATAROOTDIR, the manual page and the licences. A Debian layout:
#   cmake -S . -B b -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
set(KARNEA_APP_ID io.github.karnea6.karnea6)
set(KARNEA_SHARE ${CMAKE_INSTALL_DATADIR}/karnea6)

install(TARGETS karnea6 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KARNEA_RUNTIME_DIR}/cg DESTINATION ${KARNEA_SHARE})
# The system's fonts and soundfont are used unless copies are asked for.
if(KARNEA_INSTALL_COPIES)
  install(DIRECTORY ${KARNEA_RUNTIME_DIR}/fonts ${KARNEA_RUNTIME_DIR}/soundfont
          DESTINATION ${KARNEA_SHARE})
endif()
# The build's records are the developer's: the installed ones are always fresh.
install(DIRECTORY ${KARNEA_RUNTIME_DIR}/dat DESTINATION ${KARNEA_SHARE}
        PATTERN my.dat EXCLUDE PATTERN name.dat EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(CODE "execute_process(COMMAND \${CMAKE_COMMAND}
  -DDAT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KARNEA_SHARE}/dat
  -P ${CMAKE_SOURCE_DIR}/assets/first_records.cmake)")

install(FILES ${CMAKE_SOURCE_DIR}/data/${KARNEA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${KARNEA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size ${KARNEA_ICON_SIZES})
  install(FILES ${KARNEA_ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KARNEA_APP_ID}.png)
endforeach()

# The manual page and the Debian changelog compressed as Debian wants them (man reads both).
find_program(KARNEA_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/karnea6.6.gz
  COMMAND ${KARNEA_GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/karnea6.6 > ${CMAKE_BINARY_DIR}/karnea6.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/karnea6.6 VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${KARNEA_GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog VERBATIM)
add_custom_target(karnea6_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/karnea6.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/karnea6.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS
        ${CMAKE_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/package.cmake)

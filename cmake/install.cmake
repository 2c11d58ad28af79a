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

# The metainfo and the manual page carry the version and the project's address.
set(KARNEA_SCREENSHOTS_URL ${KARNEA_HOMEPAGE}/releases/download/v${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/data/${KARNEA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${KARNEA_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/karnea6.6.in ${CMAKE_BINARY_DIR}/karnea6.6 @ONLY)

install(FILES ${CMAKE_SOURCE_DIR}/data/${KARNEA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${KARNEA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size ${KARNEA_ICON_SIZES})
  install(FILES ${KARNEA_ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KARNEA_APP_ID}.png)
endforeach()
install(FILES ${KARNEA_ICON_DIR}/scalable.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${KARNEA_APP_ID}.svg)

# The metainfo's screenshots, taken by the game's headless runner on fresh records, so that they
# always show the game as built (a release attaches them under the names the metainfo gives).
# A cross build cannot run the game it builds, and goes without.
option(KARNEA_SCREENSHOTS "Take the metainfo's screenshots with the built game" ON)
if(KARNEA_SCREENSHOTS AND NOT CMAKE_CROSSCOMPILING)
  set(KARNEA_SHOTS_DIR ${CMAKE_BINARY_DIR}/screenshots)
  file(MAKE_DIRECTORY ${KARNEA_SHOTS_DIR})
  set(KARNEA_SHOTS karnea6-title.png karnea6-select.png karnea6-stage1.png)
  list(TRANSFORM KARNEA_SHOTS PREPEND ${KARNEA_SHOTS_DIR}/ OUTPUT_VARIABLE shots)
  add_custom_command(OUTPUT ${shots}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${KARNEA_SHOTS_DIR}/root
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KARNEA_SHOTS_DIR}/root
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KARNEA_RUNTIME_DIR}/cg ${KARNEA_SHOTS_DIR}/root/cg
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KARNEA_RUNTIME_DIR}/dat ${KARNEA_SHOTS_DIR}/root/dat
    COMMAND ${CMAKE_COMMAND} -E rm -f ${KARNEA_SHOTS_DIR}/root/dat/my.dat
            ${KARNEA_SHOTS_DIR}/root/dat/name.dat
    COMMAND ${CMAKE_COMMAND} -DDAT=${KARNEA_SHOTS_DIR}/root/dat
            -P ${CMAKE_SOURCE_DIR}/assets/first_records.cmake
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy $<TARGET_FILE:karnea6> --headless
            --root root --seed 7 --script ${CMAKE_SOURCE_DIR}/data/screenshots.txt
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${KARNEA_SHOTS_DIR}/root
    WORKING_DIRECTORY ${KARNEA_SHOTS_DIR}
    DEPENDS karnea6 karnea_runtime ${CMAKE_SOURCE_DIR}/data/screenshots.txt
            ${CMAKE_SOURCE_DIR}/assets/first_records.cmake
    COMMENT "Screenshots for the metainfo" VERBATIM)
  add_custom_target(karnea6_screenshots ALL DEPENDS ${shots})
endif()

# The manual page compressed as Debian wants it (man reads both). A distribution's own files
# (its changelog and copyright) are its packaging's, not the upstream install's.
find_program(KARNEA_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/karnea6.6.gz
  COMMAND ${KARNEA_GZIP} -9nc ${CMAKE_BINARY_DIR}/karnea6.6 > ${CMAKE_BINARY_DIR}/karnea6.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/karnea6.6 VERBATIM)
add_custom_target(karnea6_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/karnea6.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/karnea6.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Stripped installs (cmake --install --strip, cpack) also drop the compiler's notes.
if(CMAKE_OBJCOPY)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
      \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/karnea6)
  endif()")
endif()

include(cmake/package.cmake)

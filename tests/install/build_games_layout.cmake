# Configures and builds the game with the Debian layout (programs in games/, data in
# share/games/, prefix /usr) into its own tree, for the install tests and the package checks.
# cmake -DSRC=source -DBUILD=tree [-DTOOLCHAIN=file -DPROCESSOR=name -DEMULATOR=command]
#       -P build_games_layout.cmake
# A cross build passes its toolchain and emulator on. It builds with half the cores (at most 8):
# the other tests run beside it.
include(ProcessorCount)
ProcessorCount(jobs)
math(EXPR jobs "${jobs} / 2")
if(jobs LESS 1)
  set(jobs 4)
elseif(jobs GREATER 8)
  set(jobs 8)
endif()
set(cross)
if(TOOLCHAIN)
  # The package is for the target's Debian architecture, not the building machine's.
  set(deb_arch ${PROCESSOR})
  if(PROCESSOR STREQUAL "aarch64")
    set(deb_arch arm64)
  elseif(PROCESSOR MATCHES "^i.86$")
    set(deb_arch i386)
  elseif(PROCESSOR STREQUAL "x86_64")
    set(deb_arch amd64)
  endif()
  list(APPEND cross -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=${deb_arch})
endif()
if(EMULATOR)
  list(APPEND cross "-DCMAKE_CROSSCOMPILING_EMULATOR=${EMULATOR}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${BUILD} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
    -DKARNEA_TESTS=OFF -DKARNEA_BENCH=OFF ${cross}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring ${BUILD} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} -j${jobs}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building ${BUILD} failed")
endif()

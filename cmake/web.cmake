# The browser build (emscripten): the game's libraries below the window as on the desktop, the
# page's own platform (platform/web/) and program (app/web_main.cpp). scripts/web configures it
# with the libraries it built from Debian's sources in KARNEA_WEB_DEPS.
set(KARNEA_WEB_DEPS "" CACHE PATH "The prefix scripts/web installed the browser's libraries in")
set(ENV{PKG_CONFIG_LIBDIR} ${KARNEA_WEB_DEPS}/lib/pkgconfig)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${KARNEA_WEB_DEPS}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${KARNEA_WEB_DEPS}/include)
add_library(karnea_web_mixer STATIC IMPORTED)
set_target_properties(karnea_web_mixer PROPERTIES
  IMPORTED_LOCATION ${KARNEA_WEB_DEPS}/lib/libSDL2_mixer.a
  INTERFACE_INCLUDE_DIRECTORIES ${KARNEA_WEB_DEPS}/include/SDL2)
# What the desktop's libraries link and the page has no use for: never built here, since only
# the targets the page's program needs are.
add_library(PkgConfig::FLUIDSYNTH INTERFACE IMPORTED)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
add_library(PkgConfig::X11 INTERFACE IMPORTED)

add_subdirectory(platform ${CMAKE_BINARY_DIR}/platform EXCLUDE_FROM_ALL)
add_subdirectory(media ${CMAKE_BINARY_DIR}/media EXCLUDE_FROM_ALL)
add_subdirectory(core ${CMAKE_BINARY_DIR}/core EXCLUDE_FROM_ALL)
add_subdirectory(keep ${CMAKE_BINARY_DIR}/keep EXCLUDE_FROM_ALL)
add_subdirectory(ui ${CMAKE_BINARY_DIR}/ui EXCLUDE_FROM_ALL)
target_link_libraries(karnea_platform PRIVATE PkgConfig::ZLIB)
target_sources(karnea_platform PRIVATE platform/web/compat.c)
# WebAssembly SIMD (every current browser has it): the compiler vectorises the canvas's integer
# loops as it does for the desktop's baseline.
target_compile_options(karnea_options INTERFACE -msimd128
  "SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/compat.h")

add_library(karnea_platform_web STATIC
  platform/song_loop.cpp
  platform/sdl/mix_limiter.cpp
  platform/sdl/sdl_bmp.cpp
  platform/sdl/sdl_gamepad.cpp
  platform/sdl/wave_chunk.cpp
  platform/web/rendered_song_synth.cpp
  platform/web/web_audio.cpp
  platform/web/web_window.cpp)
target_link_libraries(karnea_platform_web PUBLIC karnea_platform PkgConfig::SDL2 karnea_web_mixer)

add_library(karnea_app_web STATIC
  app/binding_lines.cpp app/command_line.cpp app/exit_report.cpp app/language_choice.cpp
  app/replay.cpp app/run_keeper.cpp app/signals.cpp app/window_controls.cpp
  app/window_keys.cpp ${KARNEA_REPLAY_SCREENS})
target_link_libraries(karnea_app_web PUBLIC karnea_ui karnea_platform_web)
set_source_files_properties(app/command_line.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARNEA_VERSION=\"${PROJECT_VERSION}\";KARNEA_HOMEPAGE=\"${KARNEA_HOMEPAGE}\"")

add_executable(karnea6 app/web_main.cpp)
target_link_libraries(karnea6 PRIVATE karnea_app_web)
# pkg-config names the libraries; their folder is not searched by the toolchain on its own.
target_link_directories(karnea6 PRIVATE ${KARNEA_WEB_DEPS}/lib)
# The page mounts the records' storage before main and drives the loop; the data is packed by
# scripts/web (karnea6.data) and loaded by the .js before main.
target_link_options(karnea6 PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString -sFORCE_FILESYSTEM=1
  # What SDL's browser code calls from emscripten's own JavaScript library.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  -lidbfs.js -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
set_target_properties(karnea6 PROPERTIES SUFFIX ".js")

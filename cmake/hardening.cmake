# Release builds are hardened as Debian builds its packages (dpkg-buildflags with hardening=+all):
# fortified string and memory calls, stack protector and clash protection, a position-independent
# executable and a read-only relocation table bound at start-up. A builder that passes flags of
# its own (CFLAGS, CXXFLAGS or LDFLAGS, as dpkg-buildpackage does) chooses them instead; the
# sanitizer and fuzzing builds, whose checks fortification would get in the way of, go without.
if("${CMAKE_C_FLAGS}${CMAKE_CXX_FLAGS}${CMAKE_EXE_LINKER_FLAGS}" STREQUAL ""
   AND NOT KARNEA_SANITIZE AND NOT KARNEA_FUZZ)
  set(karnea_hardening_default ON)
else()
  set(karnea_hardening_default OFF)
endif()
option(KARNEA_HARDENING "Harden optimized builds (on unless flags of one's own are given)"
       ${karnea_hardening_default})

if(KARNEA_HARDENING)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(karnea_optimized $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  # Fortification needs optimization; a compiler that fortifies already is told the level.
  add_compile_options($<${karnea_optimized}:-U_FORTIFY_SOURCE>
                      $<${karnea_optimized}:-D_FORTIFY_SOURCE=2>)
  foreach(flag -fstack-protector-strong -fstack-clash-protection)
    string(MAKE_C_IDENTIFIER "KARNEA_HAS${flag}" has)
    check_cxx_compiler_flag(${flag} ${has})
    if(${has})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Run by cpack on its staging tree before it makes the package: the doc folder gets Debian's
# copyright and changelog (compressed as Debian wants it), and the licence, which the copyright
# file carries, leaves it.
file(GLOB_RECURSE licences "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_KARNEA_DOCDIR}/LICENSE")
if(NOT licences)
  message(FATAL_ERROR "no ${CPACK_KARNEA_DOCDIR}/LICENSE under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(licence IN LISTS licences)
  get_filename_component(doc "${licence}" DIRECTORY)
  file(REMOVE "${licence}")
  file(COPY "${CPACK_KARNEA_PACKAGING_DIR}/copyright" DESTINATION "${doc}")
  execute_process(COMMAND ${CPACK_KARNEA_GZIP} -9n
    INPUT_FILE "${CPACK_KARNEA_PACKAGING_DIR}/changelog" OUTPUT_FILE "${doc}/changelog.gz"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of the changelog failed")
  endif()
endforeach()

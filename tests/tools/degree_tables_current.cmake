# Runs the degree tables' tool and fails when its output differs from the file in the tree.
# cmake -DTOOL=program [-DEMULATOR=command] -DTABLES=core/degree_tables.cpp -DOUT=dir -P this
execute_process(COMMAND ${EMULATOR} ${TOOL} OUTPUT_FILE ${OUT}/degree_tables.cpp
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/degree_tables.cpp ${TABLES}
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${TABLES} is not what ${TOOL} writes: run it and commit the result")
endif()

# cmake -DNM=<nm> -DLIBRARY=<shared library> -DEXPECTED=<symbol;...> -P CheckExports.cmake
# Fails unless the library's defined dynamic symbols are exactly the expected ones.
execute_process(COMMAND ${NM} --dynamic --defined-only --format=just-symbols ${LIBRARY}
  OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" exported "${output}")
list(FILTER exported EXCLUDE REGEX "^$")
list(SORT exported)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${exported}\nrather than only its entry points\n  ${expected}")
endif()
message(STATUS "${LIBRARY} exports only ${exported}")

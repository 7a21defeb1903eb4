# Runs ixsearch and fails unless every line of its standard output is a
# result line, and the engine's log lines (REQUIRED_LOG) reached standard
# error instead.
#   cmake -DIXSEARCH=... -DINDEX=... -DQUERY=... -DREQUIRED_LOG=... -P stdout_only_results.cmake
execute_process(COMMAND "${IXSEARCH}" "${INDEX}" "${QUERY}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ixsearch failed (${status}):\n${out}${err}")
endif()
if(out STREQUAL "")
  message(FATAL_ERROR "ixsearch printed no results; standard error:\n${err}")
endif()
string(REGEX REPLACE "\n$" "" body "${out}")
string(REPLACE "\n" ";" lines "${body}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9]+ [^ ]+ [0-9]+( [0-9]+:[0-9]+\\+[0-9]+)*$")
    message(FATAL_ERROR "not a result line on standard output: '${line}'\nwhole output:\n${out}")
  endif()
endforeach()
if(NOT err MATCHES "${REQUIRED_LOG}")
  message(FATAL_ERROR "expected the log line '${REQUIRED_LOG}' on standard error, got:\n${err}")
endif()

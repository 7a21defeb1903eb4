# The program itself: `vestamar --headless` prints the start-up trace of its
# golden and ends with 0; an unknown option (or --views without --headless)
# ends with a message and non-zero.
# -DPROGRAM=<vestamar> -DGOLDEN=<trace file>
# A user's library folder exists, empty (start-up reads the data type
# definitions through the engine, which asks for it).
if(DEFINED ENV{VESTAMAR_DATA})
  file(MAKE_DIRECTORY "$ENV{VESTAMAR_DATA}")
endif()
execute_process(COMMAND "${PROGRAM}" --headless OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vestamar --headless ended with ${rc}:\n${err}")
endif()
file(READ "${GOLDEN}" golden)
if(NOT out STREQUAL golden)
  message(FATAL_ERROR "vestamar --headless printed:\n${out}\nexpected (${GOLDEN}):\n${golden}")
endif()

foreach(arguments "--bogus" "--exec" "--url;http://example.org/" "--views;views")
  execute_process(COMMAND "${PROGRAM}" ${arguments} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0 OR NOT err MATCHES "^vestamar: .*usage: vestamar")
    message(FATAL_ERROR "vestamar ${arguments} ended with ${rc}:\n${err}")
  endif()
endforeach()

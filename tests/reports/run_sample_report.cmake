# A report as a user sees it over the sample library: ./scripts/run --smoke
# opens it with the command, waits for its window and prints its page's
# accessible text, which must equal the golden. Label "sample": it runs with
# ./scripts/test --sample (VESTAMAR_SAMPLE_TESTS set), else it is skipped.
# VESTAMAR_UPDATE_GOLDENS=1 writes the golden instead.
# -DRUN=<scripts/run> -DWINDOW=<title> -DCOMMAND=<report command> -DGOLDEN=<file>
if(NOT DEFINED ENV{VESTAMAR_SAMPLE_TESTS})
  message("skipped: set by ./scripts/test --sample")
  return()
endif()
execute_process(COMMAND "${RUN}" --smoke --window "${WINDOW}" --text webView -- --exec "${COMMAND}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/run --smoke ended with ${rc}:\n${out}\n${err}")
endif()
get_filename_component(top "${RUN}" DIRECTORY)
file(READ "${top}/../build-run/smoke.txt" text)
if(DEFINED ENV{VESTAMAR_UPDATE_GOLDENS} AND "$ENV{VESTAMAR_UPDATE_GOLDENS}" STREQUAL "1")
  file(WRITE "${GOLDEN}" "${text}")
  return()
endif()
file(READ "${GOLDEN}" golden)
if(NOT text STREQUAL golden)
  message(FATAL_ERROR "the page of \"${COMMAND}\" reads:\n${text}\nexpected (${GOLDEN}):\n${golden}")
endif()
message("${out}")

# Program GUI tests over the sample library as a user finds it (label
# "sample"; ./scripts/test --sample sets VESTAMAR_SAMPLE_TESTS, else
# skipped): ./scripts/run --smoke imports the library and starts the
# program on a fresh profile (with SMOKE_ARGS, a list, after its own
# arguments), waiting for its window; then the GUI tests that FILTER names
# run over the library it imported (VESTAMAR_SAMPLE_LIBRARY).
# -DRUN=<scripts/run> -DGUI_SCRIPT=<run_gui_test.sh> -DGUI_TESTS=<gui_tests> -DFILTER=<gtest filter>
if(NOT DEFINED ENV{VESTAMAR_SAMPLE_TESTS})
  message("skipped: set by ./scripts/test --sample")
  return()
endif()
set(run_args --fresh-profile --smoke ${SMOKE_ARGS})
execute_process(COMMAND "${RUN}" ${run_args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/run ${run_args} ended with ${rc}:\n${out}\n${err}")
endif()
get_filename_component(top "${RUN}" DIRECTORY)
set(ENV{VESTAMAR_SAMPLE_LIBRARY} "${top}/../build-run/sample-library")
execute_process(COMMAND "${GUI_SCRIPT}" "${GUI_TESTS}" --gtest_filter=${FILTER}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check over the sample library failed (${rc}):\n${err}")
endif()

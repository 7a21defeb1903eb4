# cmake -P check_homes_self_test.cmake
# Runs the homes check over a small tree (fixture/) with one place out of its
# home per rule, beside the same patterns at home, in comments and in look-alike
# code, and fails unless it reports exactly the places out of home: a check
# that passes everything (or flags good code) cannot go unnoticed.
include("${CMAKE_CURRENT_LIST_DIR}/home_violations.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../expect_findings.cmake")

# One stray still out of home (not reported) and one moved home (reported).
set(strays "src/search/titles.cpp>bible_text" "src/search/gone.cpp>array_delete")
vestamar_home_violations("${CMAKE_CURRENT_LIST_DIR}/fixture" "${strays}" found)

set(expected
  "src/core/unicode/text.h:3: ${home_words_detail_namespace}"
  "src/indexes/key.cpp:3: ${home_words_one_value_read}"
  "src/library/load.cpp:8: ${home_words_what_logged}"
  "src/reswindow/links.cpp:2: ${home_words_bible_text}"
  "src/reswindow/links.cpp:3: ${home_words_bible_text}"
  "src/reswindow/links.cpp:4: ${home_words_bible_text}"
  "src/tools/errors.h:8: ${home_words_own_what}"
  "src/tools/grid.cpp:8: ${home_words_array_delete}"
  "src/search/gone.cpp>array_delete: listed as not at home but breaks no rule there: drop it from the list")

vestamar_expect_findings(homes "${expected}" "${found}")

# The script the build runs must fail on the same tree.
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${CMAKE_CURRENT_LIST_DIR}/fixture" "-DSTRAYS="
          -P "${CMAKE_CURRENT_LIST_DIR}/check_homes.cmake"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "9 place\\(s\\) stand outside their home")
  message(FATAL_ERROR "check_homes.cmake passed a tree with places out of home:\n${output}")
endif()

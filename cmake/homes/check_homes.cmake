# cmake -DROOT=<tree> [-DSTRAYS=<path>rule|...>] -P check_homes.cmake
# Fails, listing each place, when a pattern of home_rules.cmake stands outside
# its home under ROOT/src. Without STRAYS, the places listed in
# home_strays.cmake are let be; "|" separates the given ones because add_test
# would split a CMake list into arguments.
include("${CMAKE_CURRENT_LIST_DIR}/home_violations.cmake")

if(DEFINED STRAYS)
  string(REPLACE "|" ";" strays "${STRAYS}")
else()
  include("${CMAKE_CURRENT_LIST_DIR}/home_strays.cmake")
  set(strays ${VESTAMAR_HOME_STRAYS})
endif()
vestamar_home_violations("${ROOT}" "${strays}" violations)
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} place(s) stand outside their home:\n  ${text}")
endif()

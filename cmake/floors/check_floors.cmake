# cmake -DROOT=<tree> -DFLOORS=<area:floor|...> -DINTERNAL=<path|...>
#       -DSUPPORT_TOP=<area> [-DSUB_FLOORS=<area/folder:sub-floor|...>]
#       [-DUPWARD_USES=<area/folder/file>folder|...>] -P check_floors.cmake
# Fails, listing each place, when the tree under ROOT breaks the floors.
# The build passes the floor table of the top CMakeLists.txt; "|" separates
# entries because add_test would split a CMake list into arguments.
include("${CMAKE_CURRENT_LIST_DIR}/floor_violations.cmake")

string(REPLACE "|" ";" floors "${FLOORS}")
string(REPLACE "|" ";" internal "${INTERNAL}")
string(REPLACE "|" ";" sub_floors "${SUB_FLOORS}")
string(REPLACE "|" ";" upward_uses "${UPWARD_USES}")
vestamar_floor_violations("${ROOT}" "${floors}" "${internal}" "${SUPPORT_TOP}" violations "${sub_floors}"
                          "${upward_uses}")
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} place(s) break the floors:\n  ${text}")
endif()

# cmake -P check_floors_self_test.cmake
# Runs the floors check over a small tree with deliberately wrong includes and
# fails unless it reports exactly those, so a check that passes everything (or
# flags good includes) cannot go unnoticed.
include("${CMAKE_CURRENT_LIST_DIR}/floor_violations.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../expect_findings.cmake")

set(floors platform:0 core:1 files:2 text:3 refs:4 diesel:4 resource:9 frontend:12 shell:13 reswindow:13
    searchui:13 app:14)
set(internal text/langtable/table_state.h)
# The fixture's resource area has sub-floors: base, then model and names, then
# window; one upward use is listed.
set(sub_floors resource/base:0 resource/model:1 resource/names:1 resource/window:2)
set(upward_uses "resource/model/item.cpp>window")
vestamar_floor_violations("${CMAKE_CURRENT_LIST_DIR}/fixture" "${floors}" "${internal}" files found
                          "${sub_floors}" "${upward_uses}")

set(toolkit "only .cpp files of platform/ui/gtk, platform/view/gtk, platform/web and webext include toolkit headers")
set(expected
  "src/gadgets: area has no floor"
  "src/core/log.cpp: core (floor 1) uses files/input/file.h (floor 2)"
  "src/platform/home.h: platform (floor 0) uses core/interfaces/log.h (floor 1)"
  "src/refs/system.cpp: text/langtable/table_state.h is internal to text"
  "src/refs/system.cpp: refs (floor 4) uses diesel/macros.h (floor 4)"
  "src/refs/system.cpp: refs (floor 4) uses diesel/parser.h (floor 4)"
  "tests/support/writer.cpp: support (floor 2) uses text/langtable/language.h (floor 3)"
  "src/refs/CMakeLists.txt: refs (floor 4) uses vestamar_diesel (floor 4)"
  "src/frontend/shell.h: frontend (floor 12) uses shell/executor.h (floor 13)"
  "src/shell/jump.cpp: shell (floor 13) uses reswindow/controller.h (floor 13)"
  "src/platform/ui/window.h: platform uses gtk/gtk.h (${toolkit})"
  "src/reswindow/view.cpp: reswindow uses gdk/gdk.h (${toolkit})"
  "src/searchui/CMakeLists.txt: searchui links vestamar_ui_gtk (only app and the GUI tests link it)"
  "src/webext/extension.cpp: webext uses resource/resource.h (the web extension uses platform only)"
  "src/resource/extras: folder has no sub-floor"
  "src/resource/base/record.h: resource/base (sub-floor 0) uses resource/model/item.h (sub-floor 1)"
  "src/resource/names/name.h: resource/names (sub-floor 1) uses resource/model/item.h (sub-floor 1)")

vestamar_expect_findings(floors "${expected}" "${found}")

# The script the build runs must fail on the same tree.
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${CMAKE_CURRENT_LIST_DIR}/fixture"
          "-DFLOORS=platform:0|core:1|files:2|text:3|refs:4|diesel:4|resource:9|frontend:12|shell:13|reswindow:13|searchui:13|app:14"
          "-DINTERNAL=text/langtable/table_state.h" -DSUPPORT_TOP=files
          "-DSUB_FLOORS=resource/base:0|resource/model:1|resource/names:1|resource/window:2"
          "-DUPWARD_USES=resource/model/item.cpp>window"
          -P "${CMAKE_CURRENT_LIST_DIR}/check_floors.cmake"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "17 place\\(s\\) break the floors")
  message(FATAL_ERROR "check_floors.cmake passed a tree with wrong includes:\n${output}")
endif()

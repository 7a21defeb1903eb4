# Each area under src/ is an OBJECT library whose sources are every .cpp below
# its folder. All areas are then gathered into one shared library that every
# program links (the parts over JavaScriptCore, Cairo and Pango into a second
# one, see vestamar_engine_backend_sources). A shared library keeps every
# object, so the class registry's static registrations are never dropped,
# whichever objects a program happens to reference; and the engine is linked
# once, not again into each program.

set(VESTAMAR_AREAS "" CACHE INTERNAL "")

# vestamar_sectioned_objects(<target>)
# Outside the sanitized build, every function and object of <target> gets a
# section of its own, so that a program holding the engine
# (vestamar_engine_in_program) leaves out what it never reaches.
function(vestamar_sectioned_objects target)
  if(NOT VESTAMAR_SANITIZE)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endif()
endfunction()

# vestamar_engine_unity(<target>)
# The sanitized build, which only the tests use, compiles the engine in
# batches of sources too: a sixth less CPU on a quiet two-core run, since each
# batch pays for the engine's headers and the inline code they instantiate
# once. A target's sources go in batches of VESTAMAR_ENGINE_UNITY_BATCH in
# their order, as CMake's own batches would, but for the files that
# cmake/engine_unity_alone.cmake places in sets of their own or alone (it
# tells why). The batches are made once every target has its final sources,
# since some move to another target after this call.
# The program's own builds compile file by file.
function(vestamar_engine_unity target)
  if(NOT VESTAMAR_SANITIZE OR NOT VESTAMAR_ENGINE_UNITY_BATCH GREATER 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_property(targets GLOBAL PROPERTY vestamar_engine_unity_targets)
  if(NOT targets)
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL vestamar_engine_unity_batches)
  endif()
  set_property(GLOBAL APPEND PROPERTY vestamar_engine_unity_targets ${target})
endfunction()

function(vestamar_engine_unity_batches)
  get_property(targets GLOBAL PROPERTY vestamar_engine_unity_targets)
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    set(batch 0)
    set(count 0)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${source}")
      get_property(placement GLOBAL PROPERTY "vestamar_engine_unity:${name}")
      if("${placement}" STREQUAL "")
        set(placement "batch_${batch}")
        math(EXPR count "${count} + 1")
        if(count EQUAL VESTAMAR_ENGINE_UNITY_BATCH)
          math(EXPR batch "${batch} + 1")
          set(count 0)
        endif()
      endif()
      set_property(GLOBAL APPEND PROPERTY vestamar_engine_unity_seen "${name}")
      if("${placement}" STREQUAL "alone")
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      else()
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${placement}")
      endif()
    endforeach()
  endforeach()
  # A file that moved or went would otherwise leave its line behind unnoticed.
  get_property(listed GLOBAL PROPERTY vestamar_engine_unity_listed)
  get_property(seen GLOBAL PROPERTY vestamar_engine_unity_seen)
  list(REMOVE_ITEM listed ${seen})
  if(listed)
    message(FATAL_ERROR "cmake/engine_unity_alone.cmake names sources no engine target has: ${listed}")
  endif()
endfunction()

# vestamar_engine_unity_set(<name> <source>...)
# Used by cmake/engine_unity_alone.cmake: sources, relative to the top
# folder and all of one target, that compile together apart from the batches.
function(vestamar_engine_unity_set name)
  foreach(source IN LISTS ARGN)
    set_property(GLOBAL PROPERTY "vestamar_engine_unity:${source}" "set_${name}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY vestamar_engine_unity_listed ${ARGN})
endfunction()

# vestamar_engine_unity_alone(<source>...)
# Used by cmake/engine_unity_alone.cmake: sources that compile one by one.
function(vestamar_engine_unity_alone)
  foreach(source IN LISTS ARGN)
    set_property(GLOBAL PROPERTY "vestamar_engine_unity:${source}" "alone")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY vestamar_engine_unity_listed ${ARGN})
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/engine_unity_alone.cmake")

# vestamar_area(<name> [DEPENDS <lower areas or libraries>...])
# Called from src/<name>/CMakeLists.txt.
function(vestamar_area name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    # An area with headers only so far still needs a translation unit.
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty_area.cpp")
  endif()
  set(target vestamar_${name})
  add_library(${target} OBJECT ${sources})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE vestamar_warnings)
  vestamar_sectioned_objects(${target})
  vestamar_engine_precompiled_headers(${target})
  vestamar_engine_unity(${target})
  set(VESTAMAR_AREAS ${VESTAMAR_AREAS} ${target} CACHE INTERNAL "")
endfunction()

# vestamar_engine_backend_sources(<area target> <source regex>...)
# Moves an area's sources that match into the object library
# <area target>_backends, whose objects make the engine's second shared
# library, vestamar_engine_backends: the parts that need JavaScriptCore,
# Cairo or Pango, which the engine reaches through platform/engine_backends.h
# only, so that programs that neither script nor draw do not load them.
set(VESTAMAR_BACKEND_OBJECTS "" CACHE INTERNAL "")
function(vestamar_engine_backend_sources area)
  get_target_property(sources ${area} SOURCES)
  set(moved "")
  foreach(pattern ${ARGN})
    set(matching ${sources})
    list(FILTER matching INCLUDE REGEX "${pattern}")
    list(APPEND moved ${matching})
  endforeach()
  list(REMOVE_ITEM sources ${moved})
  set_property(TARGET ${area} PROPERTY SOURCES ${sources})
  set(target ${area}_backends)
  add_library(${target} OBJECT ${moved})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PRIVATE ${area} vestamar_warnings)
  vestamar_sectioned_objects(${target})
  vestamar_engine_precompiled_headers(${target})
  vestamar_engine_unity(${target})
  set(VESTAMAR_BACKEND_OBJECTS ${VESTAMAR_BACKEND_OBJECTS} ${target} CACHE INTERNAL "")
endfunction()

# vestamar_floor(<number> <area>...)
# Called from the top CMakeLists.txt once per floor, from the ground up. Adds
# the areas that exist so far and records their floor for the floors check
# (cmake/floors/), which fails the tests when an area reaches up.
set(VESTAMAR_FLOORS "" CACHE INTERNAL "")
function(vestamar_floor number)
  list(LENGTH VESTAMAR_FLOORS_SEEN expected)
  if(NOT number EQUAL expected)
    message(FATAL_ERROR "floor ${number} follows floor ${expected}: floors are numbered from 0 without gaps")
  endif()
  set(VESTAMAR_FLOORS_SEEN ${VESTAMAR_FLOORS_SEEN} ${number} PARENT_SCOPE)
  foreach(area ${ARGN})
    set(VESTAMAR_FLOORS ${VESTAMAR_FLOORS} "${area}:${number}" CACHE INTERNAL "")
    if(EXISTS "${PROJECT_SOURCE_DIR}/src/${area}/CMakeLists.txt")
      add_subdirectory(src/${area})
    endif()
  endforeach()
endfunction()

# vestamar_internal_headers(<area>/<header or folder>...)
# Headers that only their own area may include.
set(VESTAMAR_INTERNAL_HEADERS "" CACHE INTERNAL "")
function(vestamar_internal_headers)
  set(VESTAMAR_INTERNAL_HEADERS ${VESTAMAR_INTERNAL_HEADERS} ${ARGN} CACHE INTERNAL "")
endfunction()

# vestamar_sub_floors(<area> <folders of sub-floor 0> <folders of sub-floor 1> ...)
# The folders of an area in floors of their own, from the ground up; each
# argument is one sub-floor, its folders separated by blanks. Inside the area
# a folder includes only folders on lower sub-floors.
set(VESTAMAR_SUB_FLOORS "" CACHE INTERNAL "")
function(vestamar_sub_floors area)
  set(entries ${VESTAMAR_SUB_FLOORS})
  set(number 0)
  foreach(floor IN LISTS ARGN)
    separate_arguments(folders UNIX_COMMAND "${floor}")
    foreach(folder IN LISTS folders)
      list(APPEND entries "${area}/${folder}:${number}")
    endforeach()
    math(EXPR number "${number} + 1")
  endforeach()
  set(VESTAMAR_SUB_FLOORS ${entries} CACHE INTERNAL "")
endfunction()

# vestamar_sub_floor_upward_uses(<area>/<folder>/<file>><folder>...)
# Includes that still reach up a sub-floor, each listed until it is undone.
set(VESTAMAR_SUB_FLOOR_UPWARD_USES "" CACHE INTERNAL "")
function(vestamar_sub_floor_upward_uses)
  set(VESTAMAR_SUB_FLOOR_UPWARD_USES ${VESTAMAR_SUB_FLOOR_UPWARD_USES} ${ARGN} CACHE INTERNAL "")
endfunction()

# vestamar_floors_tests(<top area of the fixture writers>)
# The check over the source tree, and its self-test over a tree with wrong
# includes.
function(vestamar_floors_tests support_top)
  list(JOIN VESTAMAR_FLOORS "|" floors)
  list(JOIN VESTAMAR_INTERNAL_HEADERS "|" internal)
  list(JOIN VESTAMAR_SUB_FLOORS "|" sub_floors)
  list(JOIN VESTAMAR_SUB_FLOOR_UPWARD_USES "|" upward_uses)
  add_test(NAME floors
    COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}" "-DFLOORS=${floors}"
            "-DINTERNAL=${internal}" "-DSUPPORT_TOP=${support_top}"
            "-DSUB_FLOORS=${sub_floors}" "-DUPWARD_USES=${upward_uses}"
            -P "${PROJECT_SOURCE_DIR}/cmake/floors/check_floors.cmake")
  add_test(NAME floors_self_test
    COMMAND ${CMAKE_COMMAND} -P "${PROJECT_SOURCE_DIR}/cmake/floors/check_floors_self_test.cmake")
endfunction()

# vestamar_bind_own_functions(<shared library>)
# Calls and vtable slots inside the library bind to its own functions when it
# is linked: the loader then does not look up some twenty thousand symbols at
# every start of every program, and a program's own copies of inline and
# template functions (the test programs' compiled at -O0) do not replace the
# library's. Data stays interposable, so objects defined in headers
# (function-local statics) remain one per process.
function(vestamar_bind_own_functions target)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

function(vestamar_finish_engine)
  add_library(vestamar_engine SHARED)
  # Linking the object libraries directly puts all their objects in the library.
  target_link_libraries(vestamar_engine PUBLIC ${VESTAMAR_AREAS})
  # A symbol the engine uses but nothing defines fails the engine's own link,
  # not a later program's. Clang links the sanitizer runtimes into programs
  # only, so its shared libraries leave those symbols to the program.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(vestamar_engine PRIVATE -Wl,--no-undefined)
  endif()
  vestamar_bind_own_functions(vestamar_engine)
  add_library(Vestamar::Engine ALIAS vestamar_engine)

  # The second library, over the first (see vestamar_engine_backend_sources).
  add_library(vestamar_engine_backends SHARED)
  target_link_libraries(vestamar_engine_backends PUBLIC vestamar_engine PRIVATE ${VESTAMAR_BACKEND_OBJECTS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(vestamar_engine_backends PRIVATE -Wl,--no-undefined)
  endif()
  vestamar_bind_own_functions(vestamar_engine_backends)
endfunction()

# vestamar_engine_in_program(<program> <shared libraries over the engine>...)
# Links <program> with the engine and the given libraries of the tools and
# fixture writers. The sanitized build links the shared libraries, which is
# cheapest to build. The others put their objects in the program itself,
# linked with --gc-sections: at every start the loader then maps no engine
# library and binds none of its tens of thousands of symbol relocations,
# which made up half the loader's work and a fifth of a search run once per
# query. Every area's objects go in whole, so the class registry's static
# registrations all run, as from the shared engine. Such a program never loads the engine's second library, which
# needs the shared engine: platform::Backends() throws there instead of
# bringing a second engine into the process.
function(vestamar_engine_in_program program)
  if(VESTAMAR_SANITIZE)
    target_link_libraries(${program} PRIVATE ${ARGN})
    return()
  endif()
  foreach(library IN LISTS ARGN)
    vestamar_sectioned_objects(${library})
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:${library}>)
    target_include_directories(${program} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    # The libraries' own dependencies other than the engine and each other.
    get_target_property(uses ${library} LINK_LIBRARIES)
    if(NOT uses)
      set(uses "")
    endif()
    list(REMOVE_ITEM uses Vestamar::Engine vestamar_engine vestamar_warnings ${ARGN})
    target_link_libraries(${program} PRIVATE ${uses})
  endforeach()
  target_link_libraries(${program} PRIVATE ${VESTAMAR_AREAS})
  target_link_options(${program} PRIVATE -Wl,--gc-sections)
endfunction()

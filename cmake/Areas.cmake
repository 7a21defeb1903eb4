# Each area under src/ is an OBJECT library whose sources are every .cpp below
# its folder. All areas are then gathered into one static archive that every
# program links whole, so that the class registry's static registrations are
# never dropped by the linker, whichever objects a program happens to reference.

set(VESTAMAR_AREAS "" CACHE INTERNAL "")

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
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE vestamar_warnings)
  set(VESTAMAR_AREAS ${VESTAMAR_AREAS} ${target} CACHE INTERNAL "")
endfunction()

macro(vestamar_add_areas)
  foreach(area ${ARGN})
    if(EXISTS "${PROJECT_SOURCE_DIR}/src/${area}/CMakeLists.txt")
      add_subdirectory(src/${area})
    endif()
  endforeach()
endmacro()

function(vestamar_finish_engine)
  add_library(vestamar_engine STATIC)
  # Linking the object libraries directly puts all their objects in the archive.
  target_link_libraries(vestamar_engine PUBLIC ${VESTAMAR_AREAS})
  add_library(vestamar_engine_whole INTERFACE)
  target_link_libraries(vestamar_engine_whole INTERFACE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,vestamar_engine>")
  add_library(Vestamar::Engine ALIAS vestamar_engine_whole)
endfunction()

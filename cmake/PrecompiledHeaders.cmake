# Precompiled headers. Half of an engine source file's compile is spent in
# the standard library's headers, which every file shares: the engine's
# areas compile them once and reuse them. Only the standard library goes in,
# never the engine's own headers: a file still includes what it uses, and the
# floors check still sees every include. (The test programs' batches gained
# nothing from GoogleTest's headers precompiled: their time is code
# generation.)
option(VESTAMAR_PRECOMPILED_HEADERS "Precompile the standard library's headers for the engine" ON)

# A precompiled header serves only sources compiled with its macros: the GLib
# and GTK packages' flags add -pthread (_REENTRANT) to the sources that use
# them, so every source gets it.
if(VESTAMAR_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-pthread)
endif()

set(VESTAMAR_STANDARD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <exception>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string>
  <string_view> <unordered_map> <utility> <vector>)

# vestamar_engine_precompiled_headers(<area target>)
# Has the area's sources use the engine's precompiled standard headers,
# compiled once by vestamar_engine_pch (made by the first call) with the
# areas' flags.
function(vestamar_engine_precompiled_headers target)
  if(NOT VESTAMAR_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET vestamar_engine_pch)
    add_library(vestamar_engine_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/empty_area.cpp")
    set_target_properties(vestamar_engine_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    vestamar_sectioned_objects(vestamar_engine_pch)
    target_precompile_headers(vestamar_engine_pch PRIVATE ${VESTAMAR_STANDARD_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM vestamar_engine_pch)
endfunction()

# Use ccache when it is installed. CCACHE_BASEDIR makes paths relative to the
# checkout, so a clone in another folder hits the same cache entries; the
# sloppiness lets it cache the files compiled with a precompiled header.
find_program(VESTAMAR_CCACHE ccache)
if(VESTAMAR_CCACHE)
  set(_launcher "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros;${VESTAMAR_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER "${_launcher}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${_launcher}")
endif()

add_library(vestamar_warnings INTERFACE)
target_compile_options(vestamar_warnings INTERFACE -Wall -Wextra)
# GCC 12 reports a false -Wrestrict inside std::string's operator+ at -O2
# (GCC bug 105329); it would drown real warnings in optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vestamar_warnings INTERFACE -Wno-restrict)
endif()

# libFuzzer targets in fuzz/: a separate clang build, never part of CI.
option(VESTAMAR_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(VESTAMAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VESTAMAR_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

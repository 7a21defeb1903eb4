# libFuzzer targets in fuzz/: a separate clang build, never part of CI.
option(VESTAMAR_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(VESTAMAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VESTAMAR_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  # Unoptimised code under the sanitizers runs too few inputs a second to
  # explore; -O1 keeps the reports readable, as fuzzing builds usually do.
  if(NOT CMAKE_BUILD_TYPE)
    add_compile_options(-O1)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

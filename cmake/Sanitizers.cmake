option(VESTAMAR_TSAN "Build with ThreadSanitizer (a build of its own: it cannot join VESTAMAR_SANITIZE)" OFF)

if(VESTAMAR_SANITIZE AND VESTAMAR_TSAN)
  message(FATAL_ERROR "VESTAMAR_TSAN and VESTAMAR_SANITIZE cannot be on in one build: "
                      "ThreadSanitizer does not run beside AddressSanitizer")
endif()

option(VESTAMAR_FULL_DEBUG_INFO "Keep full debug information (variables, types) in the sanitized build" OFF)
option(VESTAMAR_COMPRESS_DEBUG_INFO "Compress the debug sections of the sanitized build's objects and programs" ON)

if(VESTAMAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # -Og: the sanitized engine runs the tests about three times faster than
  # at -O0 and its objects are half the size, for the same compile time;
  # line tables and every check stay. The programs' own sources stay at -O0
  # (vestamar_harness_sources below).
  add_compile_options(-Og)
  # Line tables are all the sanitizers' reports and a backtrace need. Full
  # debug information is a quarter of every object and most of each test
  # program, and costs the test programs' compiles a third of their time;
  # VESTAMAR_FULL_DEBUG_INFO=ON keeps it for a debugger session. The last -g
  # on a command line wins, so this overrides the build type's -g.
  if(NOT VESTAMAR_FULL_DEBUG_INFO)
    add_compile_options(-g1)
  endif()
  # GCC collects its garbage whenever its heap has doubled, from 128 MB on;
  # letting the heap grow fivefold from 256 MB first saves 5-9 % of a
  # batch's compile time for a tenth more memory at the peak.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=ggc-min-expand=400 --param=ggc-min-heapsize=262144)
  endif()
  # Debug sections compressed (zlib) in the objects and in what links them:
  # gdb, addr2line and the sanitizers' own symbolizer read them as they are.
  # OFF for a tool that cannot.
  if(VESTAMAR_COMPRESS_DEBUG_INFO)
    add_compile_options(-gz)
    add_link_options(-Wl,--compress-debug-sections=zlib)
  endif()
endif()

if(VESTAMAR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Environment of every test program run by CTest. GoogleTest runs each
# program's tests in a shuffled order (it prints the seed, which
# --gtest_random_seed replays), so a test that passes only after another one
# turns a run red.
set(VESTAMAR_TEST_ENVIRONMENT
  "GTEST_SHUFFLE=1;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/ubsan.supp;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")

# vestamar_harness_sources()
# Called by the folders of the test, fuzz and benchmark programs: in the
# sanitized build their own sources compile at -O0, a quarter faster than at
# -Og, since the engine, the fixture writers and the tools do the work they
# run. Their own code also leaves out the three undefined-behaviour checks put
# on every pointer use (null, alignment, dynamic type), which are 28 % of its
# compile time at -O0: the code under test keeps them, AddressSanitizer and
# the other checks stay on the harness too, and a null pointer it follows
# still stops the run with a sanitizer report. Likewise AddressSanitizer does
# not poison the harness's own locals at the end of their scope, which at
# -O0 is a fifth of a test batch's compile time: its heap, global and stack
# overflow checks stay, and the code under test still reports a use of its
# own locals out of scope.
function(vestamar_harness_sources)
  if(VESTAMAR_SANITIZE)
    add_compile_options(-O0 -fno-sanitize=null,alignment,vptr -fno-sanitize-address-use-after-scope)
  endif()
endfunction()

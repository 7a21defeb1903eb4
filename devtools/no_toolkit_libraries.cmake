# Fails unless each program loads none of the toolkit, web, script, drawing
# or download libraries (GTK, WebKit, JavaScriptCore, Cairo, Pango, GDK,
# libcurl with its thirty libraries of TLS and the rest), as ldd lists
# what the loader maps at the program's start; PATTERN names other libraries
# instead.
#   cmake "-DPROGRAMS=a;b" [-DPATTERN=regex] -P no_toolkit_libraries.cmake
if(NOT PROGRAMS)
  message(FATAL_ERROR "no programs given")
endif()
if(NOT PATTERN)
  set(PATTERN "lib(gtk|gdk|webkit|javascriptcore|cairo|pango|curl)")
endif()
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ldd "${program}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "libc\\.so")
    message(FATAL_ERROR "ldd cannot list ${program} (${status}):\n${out}${err}")
  endif()
  string(REGEX MATCHALL "${PATTERN}[^ \t\n]*" found "${out}")
  if(found)
    list(REMOVE_DUPLICATES found)
    message(FATAL_ERROR "${program} loads ${found}; ldd:\n${out}")
  endif()
endforeach()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(LibXml2 REQUIRED)
find_package(LibXslt REQUIRED)
find_package(ZLIB REQUIRED)
# Whole zlib blocks of known size inflate several times faster through
# libdeflate; zlib stays for streams.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
find_package(Boost REQUIRED)
# The image drawing backend: Pango (HarfBuzz, FreeType, fontconfig) over Cairo,
# pictures through gdk-pixbuf.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangofc fontconfig)
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)

find_path(STEMMER_INCLUDE_DIR libstemmer.h)
find_library(STEMMER_LIBRARY stemmer)
if(NOT STEMMER_INCLUDE_DIR OR NOT STEMMER_LIBRARY)
  message(FATAL_ERROR "libstemmer not found (Debian package libstemmer-dev)")
endif()
add_library(Stemmer::Stemmer UNKNOWN IMPORTED)
set_target_properties(Stemmer::Stemmer PROPERTIES
  IMPORTED_LOCATION "${STEMMER_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${STEMMER_INCLUDE_DIR}")

if(VESTAMAR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VESTAMAR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The script engine of data types written in JavaScript (and, later, of the
# front end's web views): JavaScriptCore through its GLib API.
pkg_check_modules(JAVASCRIPTCORE REQUIRED IMPORTED_TARGET javascriptcoregtk-4.1)

# Link with mold where it is installed (scripts/install-deps installs it): the
# test build links some twenty programs and the engine library, and mold does
# each in a fraction of the default linker's time.
find_program(VESTAMAR_MOLD mold)
if(VESTAMAR_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  add_link_options(-fuse-ld=mold)
endif()

# Static libraries (the toolkit backends, the smaller tool libraries) are thin
# archives: they name their objects instead of holding a second copy of each
# in the build folder.
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>")

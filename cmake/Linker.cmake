# Link with mold where it is installed (scripts/install-deps installs it): the
# test build links some twenty programs and the engine library, and mold does
# each in a fraction of the default linker's time.
find_program(VESTAMAR_MOLD mold)
if(VESTAMAR_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  add_link_options(-fuse-ld=mold)
endif()

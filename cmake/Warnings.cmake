add_library(vestamar_warnings INTERFACE)
target_compile_options(vestamar_warnings INTERFACE -Wall -Wextra)

// Copies the checked-in query documents of the tests into
// <folder>/query_document as the starting corpus of fuzz_query_document.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "entry_points.h"

// Copies the XML files straight from the folder named by VESTAMAR_QUERY_DOCUMENTS, without
// descending into subfolders, and stops with exit code 1 at the first failed copy.
int VESTAMAR_SEED_WRITER_MAIN(make_query_document_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_query_document_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "query_document";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // If the folder can't be opened, the iterator equals the end, so the loop is skipped and the
  // check after it reports the error.
  for (const auto& entry : std::filesystem::directory_iterator(VESTAMAR_QUERY_DOCUMENTS, error)) {
    if (entry.path().extension() != ".xml") continue;
    // Overwriting lets a second run refresh an existing corpus.
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::cerr << "cannot copy " << entry.path() << ": " << error.message() << "\n";
      return 1;
    }
  }
  if (error) {
    std::cerr << "cannot read " << VESTAMAR_QUERY_DOCUMENTS << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}

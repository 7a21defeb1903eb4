// Builds a library data file from its readable XML: the document becomes the
// main entry ("main.xml") of a data type file container.
//   make_data_file data/LibraryFeatures/System/SystemFeatures.xml
//                  data/LibraryFeatures/System/SystemFeatures.qeladd
#include <cstdio>
#include <exception>

#include "support/data_type_file_writer.h"
#include "support/files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <document.xml> <data file>\n", argv[0]);
    return 2;
  }
  try {
    const std::string document = vestamar::test::readFileText(argv[1]);
    vestamar::test::writeFile(argv[2], vestamar::test::writeLibraryDataFile(document));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}

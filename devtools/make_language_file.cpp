// Builds the shipped language file from its XML source:
//   make_language_file data/QWSystem/language-table.xml data/QWSystem/LANGUAGE.DAT
#include <cstdio>
#include <exception>

#include "support/files.h"
#include "support/language_file_writer.h"
#include "support/language_table_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <language-table.xml> <LANGUAGE.DAT>\n", argv[0]);
    return 2;
  }
  try {
    const auto contents = vestamar::test::readLanguageTableSource(argv[1]);
    vestamar::test::writeFile(argv[2], vestamar::test::writeLanguageFile(contents));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}

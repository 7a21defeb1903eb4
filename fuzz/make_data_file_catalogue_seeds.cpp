// Writes data files into <folder>/data_file_catalogue as the starting corpus
// of fuzz_data_file_catalogue: plain XML documents and data type containers
// whose document element carries every catalogue attribute.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/data_file_tree.h"
#include "support/data_type_file_writer.h"
#include "support/files.h"

// Builds one document with the catalogue fields filled in and one that sets just its category,
// then writes each as a bare XML file. The full document is also packed into two containers, which
// differ only in the file their dtf element refers to. With a wrong argument count it returns 2
// before any file is written.
int VESTAMAR_SEED_WRITER_MAIN(make_data_file_catalogue_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_data_file_catalogue_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "data_file_catalogue";
  using vestamar::test::DataFileDocument;
  using vestamar::test::writeFile;
  DataFileDocument full;
  full.category = "Fuzz";
  full.guid = "{1234}";
  full.version = "2006-01-02T03:04:05.678Z";
  // The two escaped bytes are the UTF-8 form of é, so the name is four characters but five bytes
  // long.
  full.name = "Caf\xC3\xA9";
  full.language = "fr";
  full.creator = "Creator";
  full.owner = "Owner";
  DataFileDocument wrong;
  wrong.category = "Other";
  writeFile(folder / "plain.xml", full.xml());
  writeFile(folder / "wrong.xml", wrong.xml());
  writeFile(folder / "container.dtf",
            vestamar::test::writeDataTypeFile(R"(<dtf ref="main.xml"/>)", {{"main.xml", full.xml()}}));
  // The reference names gone.xml while the container holds main.xml, so it leads to no stored
  // file.
  writeFile(folder / "no_main.dtf",
            vestamar::test::writeDataTypeFile(R"(<dtf ref="gone.xml"/>)", {{"main.xml", full.xml()}}));
  return 0;
}

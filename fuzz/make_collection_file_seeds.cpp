// Writes the starting corpus of fuzz_collection_file: the tests' golden
// collection files and small damaged, partial and hostile ones.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Copies three golden collection files, adds a shortened copy of each and then writes five small
// documents made by hand. The goldens are read from a folder fixed when the program is built,
// while the output goes under the folder given as argument.
int VESTAMAR_SEED_WRITER_MAIN(make_collection_file_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_collection_file_seeds <corpus folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using vestamar::test::readFileText;
  using vestamar::test::writeFile;
  const fs::path goldens = VESTAMAR_COLLECTION_GOLDENS;
  const fs::path corpus = fs::path(argv[1]) / "collection_file";
  for (const char* name : {"three.qelcol", "empty.qelcol", "escaped.qelcol"}) {
    const std::string text = readFileText(goldens / name);
    writeFile(corpus / name, text);
    // The cut is made by bytes at half the length, so it can fall inside a tag or a name: 101
    // bytes leave 50.
    writeFile(corpus / (std::string("cut_") + name), text.substr(0, text.size() / 2));
  }
  // The root element is left open here, and each text that uses it has to close it.
  const std::string head = "<qel-resource-collection name=\"n\" category=\"Collections\">";
  writeFile(corpus / "repeated.xml", head +
                                         "<resource-filter><or><resource resource-id=\"A\"/>"
                                         "<resource resource-id=\"A\"/><resource resource-id=\"&#9;&#38;\"/></or>"
                                         "</resource-filter></qel-resource-collection>");
  writeFile(corpus / "after_not.xml", head +
                                          "<resource-filter><not><or/><or/></not></resource-filter>"
                                          "</qel-resource-collection>");
  // Entity b stands for four times a, and a for eight letters, so the name expands to 32
  // characters.
  writeFile(corpus / "entities.xml",
            "<!DOCTYPE q [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
            "<qel-resource-collection name=\"&b;\" category=\"Collections\"/>");
  writeFile(corpus / "prefixed.xml",
            "<x:qel-resource-collection xmlns:x=\"u\" x:name=\"n\" category=\"Collections\"/>");
  // The length is passed because the text holds zero bytes and would otherwise end at the first.
  // The 10 bytes are the byte order mark FF FE and four units spelling <q/>.
  writeFile(corpus / "utf16.xml", std::string("\xFF\xFE<\0q\0/\0>\0", 10));
  return 0;
}

// Writes inputs into <folder>/library_document as the starting corpus of
// fuzz_library_document: a selector byte (0 the whole file, 1 the packed
// document, 2 the packed content) and the bytes, from the company file
// writer's documents and broken forms.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/company_file_writer.h"
#include "support/efs_writer.h"
#include "support/files.h"

namespace {

std::string DocumentSeed(char part, const std::vector<std::uint8_t>& bytes) {
  return std::string(1, part) + std::string(bytes.begin(), bytes.end());
}
std::string DocumentSeed(char part, const std::string& text) { return std::string(1, part) + text; }

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_library_document_seeds)(int argc, char** argv) {
  using vestamar::test::writeFile;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_library_document_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "library_document";
  const std::string company =
      vestamar::test::companyDocument("acme", {{"en", "Acme &amp; Sons", "<p>About <b>us</b><script>x()</script></p>",
                                                "<p>Street 1</p>", "http://acme.example/"},
                                               {"", "Plain", "", "", ""}});
  writeFile(folder / "company_file", DocumentSeed('\0', vestamar::test::packedLibraryFile(company)));
  writeFile(folder / "company_document", DocumentSeed('\1', company));
  writeFile(folder / "company_volume", DocumentSeed('\2', vestamar::test::EfsWriter().file("Index.xml", company).build()));
  writeFile(folder / "plain_data_file", DocumentSeed('\0', "<?xml version=\"1.0\"?><list name=\"alpha\"><item/></list>"));
  for (const vestamar::test::BrokenLibraryFile kind : vestamar::test::allBrokenLibraryFiles()) {
    std::string name = std::string("broken_") + vestamar::test::describe(kind);
    for (char& c : name)
      if (c == ' ' || c == ',' || c == '.') c = '_';
    writeFile(folder / name, DocumentSeed('\0', vestamar::test::brokenLibraryFile(kind)));
  }
  return 0;
}

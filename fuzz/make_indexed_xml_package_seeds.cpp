// Writes inputs into <folder>/indexed_xml_package as the starting corpus of
// fuzz_indexed_xml_package: a selector byte (0 package document, 1 article,
// 2 "index.dat") and the bytes of that part.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"
#include "support/indexed_xml_package_writer.h"

namespace {

std::string PackageSeed(char part, const std::string& bytes) { return std::string(1, part) + bytes; }

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_indexed_xml_package_seeds)(int argc, char** argv) {
  using vestamar::test::writeFile;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_indexed_xml_package_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "indexed_xml_package";
  const std::vector<vestamar::test::PackageArticle> articles = {{"one.xml", {"grace and peace", "to you"}},
                                                                {"two.xml", {"amazing grace"}}};
  vestamar::test::PackageOptions options;
  options.maxOffset = "100";
  writeFile(folder / "document", PackageSeed('\0', vestamar::test::packageDocument(articles, options)));
  options.metadata = false;
  writeFile(folder / "document_bare", PackageSeed('\0', vestamar::test::packageDocument(articles, options)));
  writeFile(folder / "article", PackageSeed('\1', vestamar::test::packageArticleXml(articles[1])));
  writeFile(folder / "article_xhtml",
            PackageSeed('\1', "<html xmlns=\"http://www.w3.org/1999/xhtml\"><p>grace &amp; peace</p></html>"));
  writeFile(folder / "index_header", PackageSeed('\2', std::string("IX\3\0\0\0\0\0", 8)));
  writeFile(folder / "index_vzcs", PackageSeed('\2', "VZCS\0\0\0\0"));
  return 0;
}

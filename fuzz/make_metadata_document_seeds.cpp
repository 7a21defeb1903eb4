// Writes metadata documents with their subtypes into
// <folder>/metadata_document as the starting corpus of
// fuzz_metadata_document: a resource's, a data type definition's with
// subtypes, and names holding quotes.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

namespace {

std::string MetadataDocumentSeed(const std::string& subtype, const std::string& document) {
  return std::string(1, static_cast<char>(subtype.size())) + subtype + document;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_metadata_document_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_metadata_document_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "metadata_document";
  using vestamar::test::writeFile;
  writeFile(folder / "resource",
            MetadataDocumentSeed("", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource guid=\"SAMPLE:KJV\" owner=\"Vestamar\">"
                     "<metadata><dc-metadata><dc-element name=\"dc.title\">King James Version</dc-element>"
                     "</dc-metadata></metadata><manifest/></qel-resource>"));
  writeFile(folder / "subtypes",
            MetadataDocumentSeed("g", "<qel-data-type guid=\"{5760A0B1}\"><metadata><alias>Strong's</alias></metadata>"
                      "<metadata subtype=\"h\"><title>Hebrew</title></metadata>"
                      "<metadata subtype=\"g\"><title>Greek</title></metadata></qel-data-type>"));
  writeFile(folder / "quotes",
            MetadataDocumentSeed("it's \"x\"", "<qel-data-type><metadata subtype=\"it's &quot;x&quot;\"/>"
                               "<metadata subtype=\"g\"/><metadata/></qel-data-type>"));
  writeFile(folder / "two", MetadataDocumentSeed("", "<m owner=\"\"><metadata n=\"1\"/><metadata n=\"2\"/></m>"));
  return 0;
}

// Feeds arbitrary bytes to the reader of library data files and company
// files, and on into a data file and a company. The first byte picks where
// they go: 0 the whole file, 1 the document ("Index.xml") of a sound packed
// file, 2 the content of a sound zlib block file (in place of the volume).
// Every failure must be an answer (null, a company without name); anything
// else is a crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/companies.h"
#include "bridge/data_files.h"
#include "core/script/script_xml.h"
#include "entry_points.h"
#include "files/dtp/library_document.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/vzcs_writer.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(library_document)(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  std::vector<std::uint8_t> file;
  switch (data[0]) {
    case 0:
      file = bytes;
      break;
    case 1:
      // The volume's writer stores no empty entries.
      if (bytes.empty()) return 0;
      file = vestamar::test::writeVzcs(
          vestamar::test::EfsWriter().file("Index.xml", bytes).file("logo.png", std::string("PNG")).build());
      break;
    case 2:
      file = vestamar::test::writeVzcs(bytes, {0, 6});
      break;
    default:
      return 0;
  }
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("vestamar_fuzz_library_document_" + std::to_string(getpid()) + ".qelcmp");
  vestamar::test::writeFile(path, file);

  const dtp::LibraryDocument read = dtp::ReadLibraryDocument(path.string(), dtp::PlainXml::kAccepted, 1u << 20);
  if (!read.ok() && !read.bytes.empty()) __builtin_trap();

  if (const auto dataFile = bridge::VVestamarFile::fileAtPath(path.string())) {
    if (!dataFile->xmlDocument() || dataFile->xmlDocument()->documentElement().IsNull()) __builtin_trap();
  }

  const bridge::VCompany company(path.string());
  if (company.name() && !company.metadataXML()) __builtin_trap();
  for (const char* language : {"en", "de", ""}) {
    (void)company.titleForLanguage(language, "yes");
    (void)company.aboutForLanguage(language);
    (void)company.contactForLanguage(language);
    (void)company.newsForLanguage(language);
  }
  (void)company.makeExternalPath("logo.png");
  (void)company.sortUsingEnglishTitle(company);
  return 0;
}

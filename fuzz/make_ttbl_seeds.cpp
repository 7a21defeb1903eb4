// Writes title format tables into <folder>/ttbl as the starting corpus of the
// format table fuzz program: names resolved and not, each record version,
// long faces and a cut table.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"
#include "support/ttbl_writer.h"

namespace {

using namespace vestamar::test;

FormatRecordFields TtblSeedRecord(std::uint16_t version, const std::string& face, std::uint32_t flags) {
  FormatRecordFields record;
  record.version = version;
  record.flags = flags;
  record.font.face = face;
  record.font.pitchAndFamily = static_cast<std::uint8_t>(version << 4);
  return record;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_ttbl_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_ttbl_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "ttbl";

  TtblFields names;
  names.fontNames = {{"Runtime Text", "Times New Roman"}, {"Greek", "SymbolGreek"}, {"Wide", std::string(40, 'W')}};
  names.formats = {TtblSeedRecord(4, "*Runtime Text", 0), TtblSeedRecord(3, "*GREEK", 0x21),
                   TtblSeedRecord(2, "*wide", 0x4000), TtblSeedRecord(1, "*missing", 0x80)};
  writeFile(folder / "names", ttblBytes(names));

  TtblFields faces;
  faces.formats = {TtblSeedRecord(4, std::string(32, 'F'), 0x08000000), TtblSeedRecord(4, "Gentium", 0x20000000)};
  writeFile(folder / "faces", ttblBytes(faces));

  TtblFields cut = names;
  cut.cutTo = 60;
  writeFile(folder / "cut", ttblBytes(cut));

  writeFile(folder / "empty", ttblBytes(TtblFields{}));
  return 0;
}

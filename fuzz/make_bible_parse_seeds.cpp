// Writes a few parse inputs into <folder>/bible_parse as the starting corpus
// of fuzz_bible_parse: one byte choosing the language list, one the data
// type, then the text as 16-bit units.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

std::vector<std::uint8_t> ParseSeed(std::uint8_t languages, std::uint8_t dataType, const std::u16string& text) {
  std::vector<std::uint8_t> bytes{languages, dataType};
  AppendUtf16LittleEndian(bytes, text);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_bible_parse_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bible_parse_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bible_parse";
  using vestamar::test::writeFile;
  // Places in the table: 0 en, 1 de, 3 fr, 8 zh, 10 th. The first byte
  // names two places, byte % 22 and byte / 22 % 22: 1 is "de en".
  writeFile(folder / "english", ParseSeed(0, 0, u"John 3:16-18; 4:2, 5; Jude 5"));
  writeFile(folder / "retry", ParseSeed(1, 0, u"John 3:16, 18"));
  writeFile(folder / "bracketed", ParseSeed(0, 0, u"[Synodal] Psalm 9:39; Foo 1:1;"));
  writeFile(folder / "same_map", ParseSeed(0, 1, u"[synodal] John 3:16\u20134:2"));
  writeFile(folder / "french", ParseSeed(3, 0, u"Jean,3.16; Gn,1.1"));
  writeFile(folder / "chinese", ParseSeed(8, 0, u"約翰福音三16-四2; 一百一十九章"));
  writeFile(folder / "thai", ParseSeed(10, 0, u"ยอห์น ๓:๑๖"));
  return 0;
}

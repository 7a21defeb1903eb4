// Writes a few texts into <folder>/bible_scan_text as the starting corpus of
// fuzz_bible_scan_text: one byte choosing the language list, then the text as
// 16-bit units.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

std::vector<std::uint8_t> ScanSeed(std::uint8_t languages, const std::u16string& text) {
  std::vector<std::uint8_t> bytes{languages};
  AppendUtf16LittleEndian(bytes, text);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_bible_scan_text_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bible_scan_text_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bible_scan_text";
  using vestamar::test::writeFile;
  // Places in the table: 0 en, 1 de, 3 fr, 8 zh, 10 th. The first byte
  // names two places, byte % 22 and byte / 22 % 22: 1 is "de en", 23 "de".
  writeFile(folder / "english", ScanSeed(0, u"see Gen 1:1-3; 2:4 here, and Rom. 5,8 or 1 Cor 13:4-7; 14:1, 3"));
  writeFile(folder / "german", ScanSeed(23, u"vgl. R\u00F6m 5,8; 6,1 und 1. Mose 3,4"));
  writeFile(folder / "two_languages", ScanSeed(1, u"Joh 3,16; John 3:16, 18"));
  writeFile(folder / "french", ScanSeed(3 + 3 * 22, u"voir Jean 3.16; Gn 1.1"));
  writeFile(folder / "chinese", ScanSeed(8 + 8 * 22, u"\u7D04\u7FF0\u798F\u97F3 3:16 \u5275 1:1"));
  writeFile(folder / "thai", ScanSeed(10 + 10 * 22, u"\u0E22\u0E2D\u0E2B\u0E4C\u0E19 3:16 \u0E51"));
  writeFile(folder / "separators", ScanSeed(0, u"Gen 1:1" + std::u16string(2000, u',') + u"2;;3"));
  writeFile(folder / "digits", ScanSeed(0, u"Gen \uFF11:\uFF11 xGen 1 Gen 1234 \U0001D7CF"));
  return 0;
}

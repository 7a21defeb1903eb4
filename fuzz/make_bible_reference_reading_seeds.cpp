// Writes a few reference inputs into <folder>/bible_reference_reading as the
// starting corpus of fuzz_bible_reference_reading: one byte choosing the
// record by its place in the table, then the text as 16-bit units.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

std::vector<std::uint8_t> ReadingSeed(std::uint8_t record, const std::u16string& text) {
  std::vector<std::uint8_t> bytes{record};
  AppendUtf16LittleEndian(bytes, text);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_bible_reference_reading_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bible_reference_reading_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bible_reference_reading";
  using vestamar::test::writeFile;
  // Places in the table: 0 en, 1 de, 3 fr, 8 zh, 10 th, 20 cs.
  writeFile(folder / "english", ReadingSeed(0, u"John 3:16-18; 4:2, 5; Jude 5"));
  writeFile(folder / "german", ReadingSeed(1, u"Röm 5,8; 6,1 \u2013 7,2"));
  writeFile(folder / "french", ReadingSeed(3, u"Jean,3.16; Gn,1.1"));
  writeFile(folder / "chinese", ReadingSeed(8, u"約翰福音三16-四2; 一百一十九章"));
  writeFile(folder / "thai", ReadingSeed(10, u"ยอห์น ๓:๑๖"));
  writeFile(folder / "czech", ReadingSeed(20, u"1 M; Gn 3:16; Ž 23"));
  return 0;
}

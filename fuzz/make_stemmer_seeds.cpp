// Writes a few texts into <folder>/stemmer as the starting corpus of
// fuzz_stemmer: the text as 16-bit little-endian units.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

// Each text becomes a bare run of little-endian 16-bit units, with no header or length in front.
// The main function passes one word for each of several languages, then two texts that test units
// outside the ordinary range.
std::vector<std::uint8_t> StemmerSeed(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  AppendUtf16LittleEndian(bytes, text);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_stemmer_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_stemmer_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "stemmer";
  using vestamar::test::writeFile;
  writeFile(folder / "english", StemmerSeed(u"generalizations"));
  writeFile(folder / "german", StemmerSeed(u"Stra\u00DFe"));
  writeFile(folder / "french", StemmerSeed(u"chevaux"));
  writeFile(folder / "polish", StemmerSeed(u"kobieta"));
  writeFile(folder / "russian", StemmerSeed(u"\u0432\u0430\u0436\u043D\u0435\u0439\u0448\u0438\u0435"));
  // Three of the four characters lie above U+FFFF and take a surrogate pair each, so the text is
  // seven units long.
  writeFile(folder / "ugaritic", StemmerSeed(u"\U000FFE26\U000FFD00a\U00010380"));
  // The units are listed by number because a string literal cannot name a surrogate with an
  // escape. None of them form a pair: 0xD800 is followed by a letter, and 0xDC00 comes before
  // 0xDBFF, the wrong way round.
  writeFile(folder / "surrogates", StemmerSeed(std::u16string{0xD800, u'a', 0xDC00, 0xDBFF}));
  return 0;
}

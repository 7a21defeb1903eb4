// Writes a few texts into <folder>/word_extraction as the starting corpus of
// fuzz_word_extraction: two option bytes, then the text as 16-bit units.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "support/tagged_text.h"
#include "utf16_seed.h"

namespace {

// Puts two option bytes in front of a text in little endian 16-bit units; the main routine writes
// one such file for each mix of options and text. The options are bits joined with |, so 16 | 12 |
// 64 is stored as 92.
std::vector<std::uint8_t> ExtractionSeed(std::uint8_t options, std::uint8_t more, const std::u16string& text) {
  std::vector<std::uint8_t> bytes{options, more};
  AppendUtf16LittleEndian(bytes, text);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_word_extraction_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_word_extraction_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "word_extraction";
  using vestamar::test::writeFile;
  using vestamar::test::kCancelRun;
  using vestamar::test::LanguageRun;
  writeFile(folder / "plain", ExtractionSeed(0, 0, u"The cat, the dog. In 1611, 3rd $."));
  writeFile(folder / "unique", ExtractionSeed(16 | 1, 0, u"The cat, the dog."));
  // Holds words that differ only in case or accent, and both ways to write an accent: one composed
  // letter in the first, a letter with a combining mark in the other.
  writeFile(folder / "sorted", ExtractionSeed(16 | 12 | 64, 1, u"banana Apple apple \u00E1pple cre\u0300me"));
  // The cancel run ends the Greek run, so the last word lies outside it.
  writeFile(folder / "tagged", ExtractionSeed(32 | 3, 4, LanguageRun("el") + u"\u03BB\u03CC\u03B3\u03BF\u03C2" + kCancelRun + u" word"));
  writeFile(folder / "stemmed", ExtractionSeed(32 | 16, 4, u"H\u00E4user und Hause connections"));
  return 0;
}

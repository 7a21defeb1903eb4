// Writes starting inputs into <folder>/column_handler for
// fuzz_column_handler: a mode byte, then 16-bit units.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

// Puts a mode byte in front of a text of 16-bit units, and the main function writes one file for
// each pair of mode and text. The mode has no separator after it, so the units start at offset 1.
std::vector<std::uint8_t> ColumnSeed(std::uint8_t mode, const std::u16string& text) {
  // Braces make a vector holding the mode itself; parentheses would make one of that many zero
  // bytes.
  std::vector<std::uint8_t> bytes{mode};
  AppendUtf16LittleEndian(bytes, text);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_column_handler_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_column_handler_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "column_handler";
  using vestamar::test::writeFile;
  writeFile(folder / "greek_word", ColumnSeed(0, u"\u00AB\u03BB\u1F70\u03B3\u03BF\u03C2\u00BB,"));
  writeFile(folder / "hebrew_word", ColumnSeed(0, u"\u05D1\u05BC\u05B0\u0596\u05E8\u05C3"));
  // These tag characters lie above U+FFFF, so each takes two units: U+E0001 is DB40 DC01.
  writeFile(folder / "tags", ColumnSeed(0, u"\U000E0001\U000E0065 ... \U000E007F"));
  // The numbers have runs of spaces before, between and after them, so splitting at single spaces
  // would give empty pieces.
  writeFile(folder / "term_ids", ColumnSeed(2, u"  12   7  "));
  writeFile(folder / "lemma_words",
            ColumnSeed(1, u"\u0000text+he.ab#lemma a b\n\u0000text+x-tl.abba\n\u0000text+en.father#gloss\n"
                          u"\u0000morph+x.N1\n\u0000morph+x.N2\n\u0000wn.1\n\u0000hg.a\n\u0001text.cd#lemma"));
  writeFile(folder / "strongs_words",
            ColumnSeed(1, u"\u0000strongs+h.1\n\u0000strongs+g.2\n\u0000tvm.a\n\u0000tvm.b\n\u0001strongs+g.5\n"
                          u"\u0002bible.1.1\n\u0002bible.1.2"));
  return 0;
}

// Writes a few render inputs into <folder>/bible_render as the starting
// corpus of fuzz_bible_render: one byte choosing the record by its place in
// the table, then the style and the references as 16-bit units, each ended
// by a NUL unit.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

std::vector<std::uint8_t> RenderSeed(std::uint8_t record, const std::vector<std::u16string>& texts) {
  std::vector<std::uint8_t> bytes{record};
  for (const std::u16string& text : texts) AppendUtf16LittleEndian(bytes, text + u'\0');
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_bible_render_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bible_render_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bible_render";
  using vestamar::test::writeFile;
  // Places in the table: 0 en, 1 de, 3 fr, 21 no.
  writeFile(folder / "list", RenderSeed(0, {u"medium", u"bible.64.3.16", u"bible.64.3.18", u"bible.65.1.1"}));
  writeFile(folder / "ranges", RenderSeed(1, {u"long|xrefs=yes", u"bible.64.3.16-64.4", u"bible.86.1.5-86.1.7"}));
  writeFile(folder / "unknown", RenderSeed(3, {u"short|xrefs=yes", u"foo<", u"bible.99.1.1", u"bible.0.1.1"}));
  writeFile(folder / "zeros", RenderSeed(21, {u"display", u"bible+KJV.64.0.1-64.0.3", u"bible.64.0.1"}));
  return 0;
}

// Writes a few rich texts into <folder>/rich_text as the starting corpus of
// fuzz_rich_text: each file is a flags byte followed by the text.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

std::vector<std::uint8_t> RichTextSeed(std::uint8_t flags, std::string_view text) {
  // Sized at once: g++ 12 misreads an insert after one element (-Warray-bounds).
  std::vector<std::uint8_t> bytes(1 + text.size());
  bytes[0] = flags;
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_rich_text_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_rich_text_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "rich_text";
  using vestamar::test::writeFile;
  writeFile(folder / "plain", RichTextSeed(0, "cafe\xCC\x81 & more"));
  writeFile(folder / "fragment", RichTextSeed(1, "one <b>two</b> <qelrt:note>three</qelrt:note>"));
  writeFile(folder / "languages",
            RichTextSeed(2 | 4, "<p xml:lang=\"en\">a<span xml:lang=\"el\">\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82</span></p>"));
  writeFile(folder / "document", RichTextSeed(0, "<?xml version=\"1.0\"?><p> x <![CDATA[<y>]]></p>"));
  // U+E0001 "fr" as UTF-8, for the tagged paths.
  writeFile(folder / "tagged", RichTextSeed(4 | 16, "a\xF3\xA0\x80\x81\xF3\xA0\x81\xA6\xF3\xA0\x81\xB2" "b\"<&'>"));
  return 0;
}

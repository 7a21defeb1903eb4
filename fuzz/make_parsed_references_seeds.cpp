// Writes a few texts into <folder>/parsed_references as the starting corpus
// of fuzz_parsed_references: one mode byte (bit 0 with a title, bits 1-2 the
// entry: field code, mark text, Bible reference text, jump text), then the text.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

std::vector<std::uint8_t> Seed(std::uint8_t mode, const std::string& text) {
  std::vector<std::uint8_t> bytes{mode};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_parsed_references_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "parsed_references";
  using vestamar::test::writeFile;
  writeFile(folder / "field_codes", Seed(0 << 1, "H430 G25 =t:strongs+g.25"));
  writeFile(folder / "field_codes_title", Seed(1 | (0 << 1) | 0x8, "@STRONGS 1 H7225 @TVM 5"));
  writeFile(folder / "mark_text", Seed(1 << 1, "bible.43.3.16"));
  writeFile(folder / "bible_reference", Seed(2 << 1, "John 3:16-18; 4:2"));
  writeFile(folder / "bible_reference_title", Seed(1 | (2 << 1), "[KJV] Gen 1:1"));
  writeFile(folder / "jump_text", Seed(3 << 1 | 0x10, "strongs+h.430"));
  return 0;
}

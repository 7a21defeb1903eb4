// Writes a few texts into <folder>/parsed_references as the starting corpus
// of fuzz_parsed_references: one mode byte (see the fuzz program), then the
// text: one example of each form of the grammar.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

std::vector<std::uint8_t> ReferencesSeed(std::uint8_t mode, const std::string& text) {
  // Sized at once: growing a 1-byte vector trips GCC 12's -Warray-bounds.
  std::vector<std::uint8_t> bytes(1 + text.size());
  bytes[0] = mode;
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_parsed_references_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_parsed_references_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "parsed_references";
  using vestamar::test::writeFile;
  struct Named {
    const char* name;
    std::uint8_t mode;
    const char* text;
  };
  // Bit 0 a title, bits 1-2 the entry, 0x8 and 0x10 the flags words' bits,
  // 0x20 the title's data type manager flag.
  const Named seeds[] = {
      {"inline_numbers", 0 << 1, ">[7225]746@5781;x8"},
      {"inline_numbers_title", 1 | (0 << 1) | 0x8, ">[12#34]5a"},
      {"numbered_strongs", 0 << 1 | 0x8, "0430@STRONGS"},
      {"numbered_tvm", 1 | (0 << 1), "08680@STRONGS 9000@TVM"},
      {"popup_jump", 1 | (0 << 1), "=i1234"},
      {"jump_elsewhere", 0 << 1, "1234@NA26"},
      {"mark_items", 0 << 1 | 0x10, "=d/lemma,gloss:strongs+h.7225//tvm.2/"},
      {"mark_code", 1 | (0 << 1), "=sstrongs+g.3056(NA26)"},
      {"reference_code", 1 | (0 << 1) | 0x20, "=r[NRSV Apoc] Sir 1:1 (KJV)"},
      {"macro", 1 | (0 << 1), "!run=1|x"},
      {"mark_text", 1 << 1, "bible.43.3.16"},
      {"mark_field_names", 1 | (1 << 1) | 0x18, "a:b.c(Sample)"},
      {"bible_reference", 2 << 1, "John 3:16-18; 4:2"},
      {"bible_reference_title", 1 | (2 << 1), "[KJV] Gen 1:1"},
      {"bible_reference_manager", 1 | (2 << 1) | 0x20, "Gen 1:1-5 (NRSV)"},
      {"jump_text", 3 << 1 | 0x10, "strongs+h.430@\x80\x9f"},
  };
  for (const Named& seed : seeds) writeFile(folder / seed.name, ReferencesSeed(seed.mode, seed.text));
  return 0;
}

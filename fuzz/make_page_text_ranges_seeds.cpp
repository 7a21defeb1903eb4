// Writes the starting inputs of the page text ranges fuzz program into
// <folder>/page_text_ranges: the steps a page takes with John 3:16 of the
// KJV excerpt (page_text_ranges_fuzzer.cpp says how steps are written).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"

namespace {

// One step: the operation, the selector, the text.
std::string Step(int op, int selector, const std::string& text) {
  return std::string(1, static_cast<char>(op)) + std::string(1, static_cast<char>(selector)) + text + '\0';
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_page_text_ranges_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_page_text_ranges_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "page_text_ranges";
  std::filesystem::create_directories(folder);
  // John 3:16 in the excerpt as the importer lays it out, then its
  // reference (which needs the library's data types: refused here).
  const std::string verse = Step(0, 0, "HVR-AOL:5.7.146") + Step(2, 0, "bible.64.3.16");
  const std::vector<std::pair<std::string, std::string>> seeds = {
      // Moves by word, to the bounds and by counts just short of them.
      {"moves", verse + Step(17, 0, "") + Step(5, 7, "word") + Step(4, 10, "word") + Step(5, 8, "word") +
                    Step(4, 9, "word-simple") + Step(6, 0, "word") + Step(7, 1, "word") + Step(8, 0, "article")},
      // Text in each format and option string, elements and fields.
      {"texts", verse + Step(9, 0, "plain") + Step(9, 0, "plain-lang") + Step(9, 0, "html-fragment") +
                    Step(9, 0, "rich-text|fields=yes|refs=yes") + Step(9, 0, "text|lang=yes|field=jesus") +
                    Step(10, 1, "") + Step(10, 0, "data-type=strongs") + Step(16, 0, "")},
      // Saved forms, positions and the end points of two ranges.
      {"saved", verse + Step(11, 0, "") + Step(1, 0, "pos=HVR-AOL:5.7.146|id=VM:KJV-STRONGS|startex=3|endex=9") +
                    Step(0, 0, "HVR-AOL:5.7.146") + Step(0, 0, "HVR-AOL:99999.1.-5") + Step(13, 0x10, "\x02") +
                    Step(14, 0x10, "\x04") + Step(18, 0x10, "") + Step(12, 0, "bible")},
      // Search articles, units of the search index, cross references.
      {"search", verse + Step(3, 0, "HVR-AOL:5 .7.146") + Step(5, 2, "sr:bible:3") + Step(4, 1, "sr:") +
                     Step(15, 0, "text+he.\xD7\xA9 x\x01match=exact|field=jesus") + Step(15, 0, "topic+x\x01") +
                     Step(15, 0, "bible.64.3.16\x01similar=yes") + Step(19, 3, "sentence")},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
    if (!out) return 1;
  }
  return 0;
}

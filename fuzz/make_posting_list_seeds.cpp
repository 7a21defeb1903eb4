// Writes posting lists into <folder>/posting_list as the starting corpus of
// fuzz_posting_list; the first byte gives the version and level count as the
// fuzzer reads it.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"
#include "support/posting_list_writer.h"

// Builds one fixed set of twelve documents and writes it once for each mix of version (1 to 3),
// level count (1 or 3) and four option settings, 24 files in all. Each file is a header byte
// followed by the bytes from writePostingList.
int VESTAMAR_SEED_WRITER_MAIN(make_posting_list_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_posting_list_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "posting_list";
  std::vector<PostingDocument> documents;
  for (std::uint32_t d = 0; d < 12; ++d) {
    PostingDocument document{d * 7 + 1, {}};
    // Documents get one to four hits in turn: d = 5 has number 36 and two hits, whose first values
    // are 5 and 14.
    for (std::uint32_t h = 0; h <= d % 4; ++h) document.hits.push_back({h * 9 + d, 1 + h, 2, d % 3, 40 + h, h, 3});
    documents.push_back(document);
  }
  int made = 0;
  for (const std::uint16_t version : {1, 2, 3}) {
    for (const unsigned levels : {1u, 3u}) {
      for (unsigned options = 0; options < 4; ++options) {
        PostingListShape shape;
        shape.version = version;
        shape.documentDeltas = options & 1;
        shape.positionDeltas = options & 2;
        // The option number serves twice: its bits set the delta switches, and its value picks the
        // field to clear. Option 2 means position deltas without field 2.
        shape.fields[options] = false;
        shape.total = 50;
        shape.levelCounts.assign(levels, 12);
        // Both numbers are stored less one, the level count from bit 2 up: version 3 with three
        // levels gives 2 | (2 << 2) = 10.
        Bytes file{static_cast<std::uint8_t>((version - 1) | ((levels - 1) << 2))};
        const Bytes list = writePostingList(documents, shape);
        file.insert(file.end(), list.begin(), list.end());
        writeFile(folder / ("list_" + std::to_string(made++)), file);
      }
    }
  }
  return 0;
}

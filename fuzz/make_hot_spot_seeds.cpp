// Writes small lists of hot spot records into <folder>/hot_spot as the
// starting corpus of fuzz_hot_spot: a 16-bit count, then the records.
#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "support/hot_spot_writer.h"

namespace {

using vestamar::test::hotSpotRecord;
using vestamar::test::HotSpotRecord;

// Joins hot spot records behind their count and writes four such lists, two with plain records and
// two whose last field is set to disagree with the text. Each record is encoded by hotSpotRecord
// and appended in order.
std::vector<std::uint8_t> List(const std::vector<HotSpotRecord>& records) {
  // The count is stored low byte first with a high byte of 0, so a list may hold at most 255
  // records; 256 would be written as 0.
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(records.size()), 0};
  for (const HotSpotRecord& record : records) {
    const std::vector<std::uint8_t> one = hotSpotRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_hot_spot_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_hot_spot_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hot_spot";
  using vestamar::test::writeFile;
  writeFile(folder / "one_link", List({{10, 20, 110, 60, 0x1, "bible.64.3.16"}}));
  writeFile(folder / "named_and_empty", List({{0, 0, 5, 5, 0x20, "!Intro"}, {0xFFFF, 0, 1, 1, 0, ""}}));
  // Read as a signed 16-bit number, 0x8001 is -32767. An ordinary record follows it.
  writeFile(folder / "negative_length", List({{1, 2, 3, 4, 0, "xy", 0x8001}, {5, 6, 7, 8, 0, "z"}}));
  // The last field says 40 although the text has three characters and nothing follows it.
  writeFile(folder / "cut_text", List({{1, 2, 3, 4, 0, "abc", 40}}));
  return 0;
}

// Writes the passage box's typed texts into <folder>/reference_box as the
// starting corpus of fuzz_reference_box: one byte of keys (1 Down, 2 Up,
// 4 Escape, 8 Return rather than Go, 16 a click on the first row), then the
// text as UTF-8.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

std::vector<std::uint8_t> BoxSeed(std::uint8_t keys, const std::string& text) {
  std::vector<std::uint8_t> bytes{keys};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_reference_box_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_reference_box_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "reference_box";
  using vestamar::test::writeFile;
  writeFile(folder / "verse_return", BoxSeed(8, "John 3:16"));
  writeFile(folder / "verse_down_go", BoxSeed(1, "John 3:1"));
  writeFile(folder / "title_down_return", BoxSeed(9, "Feeding of the Five Thousand"));
  writeFile(folder / "title_up_escape", BoxSeed(6, "Feeding of the Five Thousand"));
  writeFile(folder / "escaped_title_click", BoxSeed(16, "Light | Darkness = 100%"));
  writeFile(folder / "quoting_title_click", BoxSeed(16, "He said \"go\"); Application.ExecuteCommand(\"x"));
  writeFile(folder / "nothing_go", BoxSeed(0, "qqqq zzzz"));
  return 0;
}

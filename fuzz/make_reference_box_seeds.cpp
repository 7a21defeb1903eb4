// Writes the passage box's typed texts into <folder>/reference_box as the
// starting corpus of fuzz_reference_box: one byte of keys (1 Down, 2 Up,
// 4 Escape, 8 Return rather than Go, 16 a click on the first row), then the
// text as UTF-8.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

std::vector<std::uint8_t> Seed(std::uint8_t keys, const std::string& text) {
  std::vector<std::uint8_t> bytes{keys};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_reference_box_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "reference_box";
  using vestamar::test::writeFile;
  writeFile(folder / "verse_return", Seed(8, "John 3:16"));
  writeFile(folder / "verse_down_go", Seed(1, "John 3:1"));
  writeFile(folder / "title_down_return", Seed(9, "Feeding of the Five Thousand"));
  writeFile(folder / "title_up_escape", Seed(6, "Feeding of the Five Thousand"));
  writeFile(folder / "escaped_title_click", Seed(16, "Light | Darkness = 100%"));
  writeFile(folder / "quoting_title_click", Seed(16, "He said \"go\"); Application.ExecuteCommand(\"x"));
  writeFile(folder / "nothing_go", Seed(0, "qqqq zzzz"));
  return 0;
}

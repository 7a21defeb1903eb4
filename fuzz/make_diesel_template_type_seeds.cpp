// Writes starting inputs for the template data type's fuzz program into
// <folder>/diesel_template_type: a selector byte (type in the low three
// bits, operation in the next two), then UTF-8 text.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Types: 0 num+x, 1 page, 2 book, 3 verse, 4 hash, 5 sub+s.
// Operations: 0 Parse, 1 Render, 2 MultiParse, 3 MultiRender (0x01 between
// references).
constexpr char Select(int type, int operation) { return static_cast<char>(type | operation << 3); }

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_diesel_template_type_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_diesel_template_type_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "diesel_template_type";
  const struct {
    const char* name;
    char selector;
    std::string text;
  } seeds[] = {
      {"num", Select(0, 0), "12"},
      {"num_range", Select(0, 0), "3-7"},
      {"num_letters", Select(0, 0), "ab"},
      {"page_roman", Select(1, 0), "xiv"},
      {"page_range", Select(1, 0), "iv-ix"},
      {"book_title", Select(2, 0), "Genesis 3"},
      {"book_german", Select(2, 0), "2. Mose 4-5"},
      {"verse", Select(3, 0), "1:2-5"},
      {"sub_call", Select(5, 0), "$(define,if,x),)("},
      {"render_num", Select(0, 1), "12"},
      {"render_page", Select(1, 1), "4-9"},
      {"render_book", Select(2, 1), "1.3"},
      {"render_verse", Select(3, 1), "1.2-2.3"},
      {"render_hash", Select(4, 1), "3.21"},
      {"render_sub", Select(5, 1), "1.28"},
      {"multi_parse", Select(0, 2), "1,x,2,"},
      {"multi_render", Select(3, 2 + 1), "1.2\x01" "3.4-5"},
  };
  for (const auto& seed : seeds) {
    const std::string bytes = std::string(1, seed.selector) + seed.text;
    vestamar::test::writeFile(folder / seed.name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  return 0;
}

// Writes starting inputs for the template renderer's fuzz program into
// <folder>/diesel_scheme: a selector byte, then arguments separated by 0x01.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

// Turns each row of a fixed table into one corpus file named after the row. The row's selector
// byte is put in front of its argument text, and the result is written as raw bytes. Nothing is
// written unless exactly one folder argument is given.
int VESTAMAR_SEED_WRITER_MAIN(make_diesel_scheme_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_diesel_scheme_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "diesel_scheme";
  // Splitting "books\x01" "2" ends the hex escape before the digit; in one piece, \x012 would be
  // the single byte 0x12.
  const struct {
    const char* name;
    char selector;
    std::string arguments;
  } seeds[] = {
      {"table", 0, "books\x01" "2"},
      {"field", 1, "1"},
      {"has_field", 2, "3\x01yes\x01" "0\x01a\x01" "1\x01" "b"},
      {"format_roman", 3, "X\x01" "1994"},
      {"format_letters", 3, "A\x01" "28"},
      {"unformat", 4, "?\x01mcmxcix"},
      {"ordinal", 5, "112"},
      {"table_index", 6, "books\x01" "exo"},
      {"if_group", 7, "2\x01y\x01n"},
      {"sub_type", 8, ""},
      {"literal", 0x13, "a(b),c$\x01$(Define,x,y)"},
      {"code", 3, "$(Upper,x)\x01$(Add,1,2)"},
  };
  for (const auto& seed : seeds) {
    // The count-and-character constructor keeps a selector of 0 as a real byte, so the table row
    // gives eight bytes: 0, books, 1 and the digit 2.
    const std::string bytes = std::string(1, seed.selector) + seed.arguments;
    vestamar::test::writeFile(folder / seed.name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  return 0;
}

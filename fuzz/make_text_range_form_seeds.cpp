// Writes the starting inputs of the text range form fuzz program into
// <folder>/text_range_form (text_range_form_seeds.h).
#include <filesystem>
#include <iostream>

#include "text_range_form_seeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_text_range_form_seeds <corpus folder>\n";
    return 2;
  }
  text_range_form_seeds::WriteTextRangeFormSeeds(std::filesystem::path(argv[1]) / "text_range_form");
  return 0;
}

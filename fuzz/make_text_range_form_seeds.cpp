// Writes the starting inputs of the text range form fuzz program into
// <folder>/text_range_form (text_range_form_seeds.h).
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "text_range_form_seeds.h"

int VESTAMAR_SEED_WRITER_MAIN(make_text_range_form_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_text_range_form_seeds <corpus folder>\n";
    return 2;
  }
  text_range_form_seeds::WriteTextRangeFormSeeds(std::filesystem::path(argv[1]) / "text_range_form");
  return 0;
}

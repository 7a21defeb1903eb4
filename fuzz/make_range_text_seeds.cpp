// Writes range texts as users type them into <folder>/range_text, the
// starting corpus of fuzz_range_text: book names with and without chapters,
// numbered and many-word names, a trailing ";", verses and ranges.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_range_text_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_range_text_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "range_text";
  const char* const texts[] = {"John 3",          "1 John 3",       "Song of Solomon 2", "1 Kings",
                               "Genesis Exodus",  "Rom 8;",         "Gen 1 Matt 5-7",    "Matt-John",
                               "Genesis 1:1-3",   "Romans-Philemon", "1 Samuel 2 Kings",  "Jude Revelation 22"};
  int n = 0;
  for (const char* text : texts) vestamar::test::writeFile(folder / ("text" + std::to_string(n++)), std::string(text));
  return 0;
}

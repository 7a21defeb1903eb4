// Writes references with markup, quotes, entities, language tags and bytes
// XML cannot hold into <folder>/search_library_query, as the starting
// corpus of fuzz_search_library_query.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_search_library_query_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_library_query_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "search_library_query";
  const std::string seeds[] = {
      "43.3.16",
      "he.\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
      "<term type=\"x\">&amp;</term>",
      "he\".<b>'&",
      "]]><!--",
      std::string("a\0b", 3),
      "\x01\x1F\x7F",
      "\xF3\xA0\x80\x81" "en\xF3\xA0\x81\xBF",  // language tags
      "\xEF\xBF\xBE\xED\xA0\x80\xC3",           // U+FFFE, a lone surrogate, a cut sequence
  };
  int number = 0;
  for (const std::string& seed : seeds) vestamar::test::writeFile(folder / std::to_string(number++), seed);
  return 0;
}

// Writes the starting corpus of fuzz_search_agent_results: the search agent
// tests' templates, some followed by a window and data names.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Each template is written by itself first, then four of them again with a nine-byte window and a
// list of data names appended. The templates are picked by position in the array, so its order
// ties the two halves together. A wrong argument count ends the run with status 2 before anything
// is written.
int VESTAMAR_SEED_WRITER_MAIN(make_search_agent_results_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_agent_results_seeds <corpus folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(argv[1]) / "search_agent_results";
  const auto wrap = [](const std::string& inside) { return "<qel-search-results>" + inside + "</qel-search-results>"; };
  // start 0, count 2 / start 1, count 10, as little-endian pairs.
  const std::string firstTwo("\0\0\0\0\0\x02\0\0\0", 9);
  // The length 9 is passed because the literal holds NUL bytes: built from the pointer alone, the
  // string would end at the first one and be empty. Byte 0 is a NUL, which no template contains;
  // bytes 1 to 4 hold the start and bytes 5 to 8 the count.
  const std::string pastEnd("\0\x01\0\0\0\x0A\0\0\0", 9);
  // Add new templates at the end: entries 0 to 3 are used again by index below, and the position
  // also gives each file its number.
  const std::string templates[] = {
      wrap(R"(<results resource="" count="" hit-count="" total-count=""/>)"),
      wrap(R"(<results resource="VM:A"><result rank="0-9" article=""/></results>)"),
      wrap(R"(<results resource="VM:A"><result rank="2" article=""/></results>)"),
      wrap(R"(<results resource="VM:A"><result rank="7"/></results>)"),
      wrap(R"(<results resource="VM:A"><result rank=""/></results>)"),
      wrap(R"(<results resource="VM:A"><result index="3-1"/></results>)"),
      wrap(R"(<results resource="VM:A"><result index="1-2-3"/></results>)"),
      wrap(R"(<results resource="VM:Z"><result index=""/></results>)"),
      wrap(R"(<terms resource="" count=""><term/></terms>)"),
      wrap(R"(<results resource="VM:A"><result index="" score=""/></results><results resource="VM:B">)"
           R"(<result index="" score=""/></results>)"),
      wrap(R"(<results resource="VM:A"><result index="0-2"><title/><reference/><hits hit-count="">)"
           R"(<hit index="" pos="" term-id=""/></hits></result></results>)"),
      wrap(R"(<results resource="VM:C"><result/></results>)"),
  };
  int n = 0;
  // The postfix increment names the files template0 to template11, one for each of the twelve
  // entries.
  for (const std::string& text : templates) vestamar::test::writeFile(folder / ("template" + std::to_string(n++)), text);
  vestamar::test::writeFile(folder / "data_article_hit_count", templates[0] + firstTwo + "article\nhit-count");
  vestamar::test::writeFile(folder / "data_unknown_between", templates[1] + firstTwo + "article\nunknown\nhit-count");
  vestamar::test::writeFile(folder / "data_past_end",
                            templates[2] + pastEnd + "title\nhits:0\nhits\nterm-ids\nscore\nreference");
  // Nine zero bytes have the same layout as the windows above: the separating NUL, start 0 and
  // count 0.
  vestamar::test::writeFile(folder / "data_none", templates[3] + std::string(9, '\0') + "article");
  return 0;
}

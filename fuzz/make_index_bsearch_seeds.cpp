// Writes small index files into <folder>/index_bsearch as the starting corpus
// of fuzz_index_bsearch.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "support/index_file_writer.h"

int VESTAMAR_SEED_WRITER_MAIN(make_index_bsearch_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_index_bsearch_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "index_bsearch";

  IndexFileWriter all;
  all.indexInfo(indexInfoData(2, {1033, 1031}));
  const std::vector<std::string> names = {"Exod", "Gen", "Lev", "Ps"};
  KeyedRecords contexts = textKeyedRecords(names, 8);
  all.list("CIDX", listInfoData(1, 4), std::move(contexts.records), std::move(contexts.keys));
  const std::vector<std::string> words = {"aa", "ab", "abc", "abd", "b"};
  KeyedRecords phrases = textKeyedRecords(words, 12);
  all.list("PIDX", listInfoData(1, 5), std::move(phrases.records), std::move(phrases.keys));
  KeyedRecords scriptures = scriptureKeyedRecords({{1, 1}, {1, 2}, {2, 1}}, 20);
  all.list("STAX", listInfoData(1, 3), std::move(scriptures.records), std::move(scriptures.keys));
  all.list("ATSX", listInfoData(1, 3), valueRecords({1, 5, 9}, 4, 12));
  all.list("RTAX", listInfoData(1, 4), valueRecords({10, 100, 150, 2000}, 2, 18));
  writeFile(folder / "every_list", all.build());

  std::vector<std::int64_t> many;
  for (int i = 0; i < 1500; ++i) many.push_back(i * 2);
  IndexFileWriter large;
  large.list("ATSX", listInfoData(1, 1500), valueRecords(many, 4, 12));
  writeFile(folder / "several_windows", large.build());
  return 0;
}

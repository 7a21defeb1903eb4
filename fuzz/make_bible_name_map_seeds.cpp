// Writes small valid book-name maps into <folder>/bible_name_map as the
// starting corpus of fuzz_bible_name_map.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/book_name_map_writer.h"
#include "support/files.h"

// Builds three maps from specs and writes each as a file: an English one with several books, a
// Russian one with a single book and non-ASCII names, and one with hardly anything set.
int VESTAMAR_SEED_WRITER_MAIN(make_bible_name_map_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bible_name_map_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bible_name_map";
  writeFile(folder / "english",
            bookNameMapFile(bookNameMap("Default", 1033,
                                        {{1, {"Genesis", "Gen", "Ge"}, {"Gn"}},
                                         {12, {"2 Kings", "2 Kgs", "2 Ki"}, {"II Kings", "2Kings"}},
                                         {64, {"John", "John", "Jn"}, {"Jhn"}},
                                         {86, {"Jude", "Jude", "Jud"}, {}}})));
  writeFile(folder / "russian", bookNameMapFile(bookNameMap("Русский", 1049,
                                                            {{64, {"От Иоанна", "Иоанн", "Ин"}, {}}})));
  BookNameMapSpec bare = bookNameMap("", 0, {{5, {"a", "b", "c"}, {}}});
  // The version has to go before bookNameMapFile turns the spec into bytes; the name is empty and
  // the language 0 as well.
  bare.version.reset();
  writeFile(folder / "bare", bookNameMapFile(bare));
  return 0;
}

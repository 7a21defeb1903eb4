// Book-name maps for the reference tests: a German map, a Russian one whose
// names are Cyrillic (UTF-8), and the helper that reads one from bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "refs/names/bible_name_map.h"
#include "support/book_name_map_writer.h"

namespace refs::testing {

inline vestamar::test::BookNameMapSpec germanNames() {
  return vestamar::test::bookNameMap(
      "Deutsch", 1031,
      {{1, {"1 Mose", "1 Mo", "1Mo"}, {"Genesis"}},
       {19, {"Psalmen", "Ps", "Ps"}, {"Psalm"}},
       {61, {"Matthäus", "Mt", "Mt"}, {"Matthaeus"}},
       {64, {"Johannes", "Joh", "Jh"}, {}},
       {86, {"Judas", "Jud", "Jud"}, {}},
       {87, {"Offenbarung", "Offb", "Off"}, {"Apokalypse"}}});
}

inline vestamar::test::BookNameMapSpec russianNames() {
  return vestamar::test::bookNameMap("Русский", 1049,
                                     {{64, {"Евангелие от Иоанна", "Иоанн", "Ин"}, {"От Иоанна"}},
                                      {86, {"Послание Иуды", "Иуда", "Иуд"}, {}}});
}

inline bool loadNameBytes(CBibleNameMap& map, const std::vector<std::uint8_t>& bytes) {
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  return map.Load(file);
}

inline std::unique_ptr<CBibleNameMap> loadNames(const vestamar::test::BookNameMapSpec& spec) {
  auto map = std::make_unique<CBibleNameMap>();
  if (!loadNameBytes(*map, vestamar::test::bookNameMapFile(spec))) return nullptr;
  return map;
}

}  // namespace refs::testing

// Writer of meta index ("MI") records for tests, in the layout
// searchindex/meta_index.h reads: the two lookups, the field table where the
// last lookup read ends, the text index name and the norms as running totals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ix_writer.h"

namespace vestamar::test {

struct MetaIndexContent {
  IndexHeader header{"MI", 1, 27, 0, 0, 0, "text"};  // flags bit 0 is set when there are norms
  std::optional<std::vector<std::u16string>> languages;
  std::optional<std::vector<std::u16string>> fieldSets;
  // Languages after the norms, at the record's end, instead of before the
  // field sets: the reader still reads them first.
  bool languagesLast = false;
  std::vector<std::pair<std::u16string, std::string>> fields;  // name, index name
  std::string textIndex = "words";
  // Per-unit quantities, written as running totals.
  std::optional<std::vector<float>> norms;
  // The file's version 1 stores no norm count.
  bool storeNormCount = true;
  // A stored norm count that differs from the norms written.
  std::optional<std::uint32_t> normCount;
};

Bytes metaIndexRecord(const MetaIndexContent& content);

}  // namespace vestamar::test

// Writer of search index ("IX") files for tests: every header field of
// versions 1 to 3, level maps of both formats, lookups, the 27-byte
// sub-index header, optional "VZCS" wrapping. The layouts are described in
// searchindex/index_manager.h, level_map.h and lookup.h; this writes exactly
// what those readers read, with switches for broken files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/vzcs_writer.h"

namespace vestamar::test {

using Bytes = std::vector<std::uint8_t>;
// (coarser unit, offset) per finer unit, sorted by unit.
using LevelMapEntries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A level map record: format 1 (from, to; unit as gamma + 1, offset as delta + 1).
Bytes levelMapRecord1(std::uint16_t from, std::uint16_t to, const LevelMapEntries& entries);
// Format 2 (name, bit width; groups of a shared unit). `count` overrides the
// stored entry count.
Bytes levelMapRecord2(const std::string& name, std::uint8_t width, const LevelMapEntries& entries,
                      std::optional<std::uint32_t> count = std::nullopt);

// A lookup: 32-bit count, then per entry a 16-bit unit count and the units.
Bytes lookupRecord(const std::vector<std::u16string>& entries);

// The 27-byte header every sub-index record begins with.
struct IndexHeader {
  std::string signature = "MI";  // two letters in file order
  std::uint16_t version = 1;
  std::uint32_t length = 27;
  std::uint32_t flags = 0;
  std::uint32_t optionWord = 0;
  std::uint8_t options = 0;
  std::string name;  // up to 10 bytes
};
Bytes indexHeader(const IndexHeader& header);

class IxWriter {
 public:
  explicit IxWriter(std::uint16_t version = 3) : version_(version) {}

  IxWriter& signature(std::uint16_t value) { signature_ = value; return *this; }
  // Flag bits besides the field-name bit, which fieldNames sets.
  IxWriter& flags(std::uint32_t value) { flags_ = value; return *this; }
  IxWriter& level(std::uint32_t documentCount) { levels_.push_back(documentCount); return *this; }
  IxWriter& levelMap(Bytes record) { maps_.push_back(std::move(record)); return *this; }
  IxWriter& fieldNames(std::vector<std::string> names) { fieldNames_ = std::move(names); return *this; }
  // A directory entry and its record, stored after the header.
  IxWriter& subIndex(std::string name, Bytes record) {
    subIndexes_.push_back({std::move(name), std::move(record)});
    return *this;
  }
  // Stored counts that differ from what is written, for broken files.
  IxWriter& storedCounts(std::optional<std::uint16_t> subTables, std::optional<std::uint16_t> levels,
                         std::optional<std::uint16_t> maps) {
    subTableCount_ = subTables;
    levelCount_ = levels;
    mapCount_ = maps;
    return *this;
  }

  Bytes build() const;
  // The same file inside a zlib block file, by default of small blocks.
  Bytes buildVzcs(VzcsLayout layout = {0, 6}) const;

 private:
  std::uint16_t version_;
  std::uint16_t signature_ = 0x5849;
  std::uint32_t flags_ = 0;
  std::vector<std::uint32_t> levels_;
  std::vector<Bytes> maps_;
  std::optional<std::vector<std::string>> fieldNames_;
  std::vector<std::pair<std::string, Bytes>> subIndexes_;
  std::optional<std::uint16_t> subTableCount_, levelCount_, mapCount_;
};

}  // namespace vestamar::test

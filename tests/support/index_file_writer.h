// Writer of index files ("BIDX" chunk files) for tests: the "idxi" record and
// lists of any tag with "info", "hlst" and "klst" parts. The layouts are
// described at the top of src/indexes/base/index_info.cpp,
// src/indexes/base/index_base.h and src/indexes/bsearch/hdr_search.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/chunk_writer.h"

namespace vestamar::test {

using IndexBytes = std::vector<std::uint8_t>;

// The "idxi" data: three stored values, the count as given, then the ids.
IndexBytes indexInfoData(std::int16_t count, const std::vector<std::uint16_t>& languageIds,
                         std::int16_t first = 0, std::uint32_t second = 0, std::int16_t third = 0);

// The two values every "info" part starts with.
IndexBytes listInfoData(std::int16_t version, std::int32_t headerCount);

// The records and keys of a list whose records point into "klst". Record i
// is its key offset, then the 32-bit value i (when the record has room), then
// zeros up to the record size.
struct KeyedRecords {
  IndexBytes records;  // "hlst"
  IndexBytes keys;     // "klst"
};
// 8-bit keys, each NUL-terminated, in the order given.
KeyedRecords textKeyedRecords(const std::vector<std::string>& keys, std::size_t recordSize);
// Stored scripture references: a 16-bit value count, then the values.
KeyedRecords scriptureKeyedRecords(const std::vector<std::vector<std::uint32_t>>& keys, std::size_t recordSize);

// Records that start with their key (2 or 4 bytes); then the value i (when
// the record has room), then zeros.
IndexBytes valueRecords(const std::vector<std::int64_t>& keys, std::size_t keyBytes, std::size_t recordSize);

class IndexFileWriter {
 public:
  IndexFileWriter();

  IndexFileWriter& indexInfo(IndexBytes data);
  // A root list of the tag (no form) with the parts that are not empty.
  ChunkSpec& list(const std::string& tag, IndexBytes info, IndexBytes records = {}, IndexBytes keys = {});
  ChunkSpec& root() { return writer_.root(); }

  std::vector<std::uint8_t> build() const { return writer_.build(); }

 private:
  ChunkFileWriter writer_;
};

}  // namespace vestamar::test

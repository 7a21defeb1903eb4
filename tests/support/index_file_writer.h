// Writer of index files ("BIDX" chunk files) for tests: the "idxi" record and
// lists of any tag with "info", "hlst" and "klst" parts, phrase lists and
// entry maps. The layouts are described at the top of
// src/indexes/base/index_info.cpp, src/indexes/base/index_base.h,
// src/indexes/bsearch/hdr_search.h, src/indexes/phrase/phrase_index.h,
// src/indexes/keys/index_keys.h and src/indexes/maps/entry_maps.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/chunk_writer.h"

namespace vestamar::test {

using IndexBytes = std::vector<std::uint8_t>;

// The "idxi" data: three stored values, the count as given, then the ids.
IndexBytes indexInfoData(std::int16_t count, const std::vector<std::uint16_t>& languageIds, std::int16_t first = 0,
                         std::uint32_t second = 0, std::int16_t third = 0);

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

// Keys as stored in "klst": 8-bit text and a zero byte, or the marker 0xF0,
// 16-bit units and a zero unit.
IndexBytes narrowKey(std::string_view text);
IndexBytes wideKey(std::u16string_view units);

// The 12-byte records of a phrase list ("hlst": key offset, first and
// second hit value) over keys stored one after another ("klst").
struct PhraseEntry {
  IndexBytes key;
  std::uint32_t firstHit = 0;
  std::uint32_t secondHit = 0;
};
// With `keyOffsets`, header i stores keyOffsets[i] (where given) in place of
// where its key is.
KeyedRecords phraseRecords(const std::vector<PhraseEntry>& entries,
                           const std::vector<std::uint32_t>& keyOffsets = {});

// Entry-map chunk data: "bmap" and "lmap" (16-bit keys) or "smap" (32-bit
// keys). The stored count is the number of entries unless one is given.
struct MapEntry {
  std::uint32_t key = 0;
  std::int32_t first = 0;
  std::int32_t count = 0;
};
IndexBytes entryMapData(const std::vector<MapEntry>& entries, std::optional<std::int16_t> storedCount = {});
IndexBytes scriptureMapData(const std::vector<MapEntry>& entries, std::optional<std::int16_t> storedCount = {});

// Scripture indexes (layouts in src/indexes/scripture/). References are
// given in their stored form (see compactScr in support/scr_writer.h).
// "STAX" "info": the two values, then the scheme name behind its length.
IndexBytes scriptureInfoData(std::int16_t version, std::int32_t headerCount, std::string_view schemeName);
// "STAX" "hlst" (20-byte records) and "klst", in the order given.
struct ScrSpanEntry {
  IndexBytes key;
  std::int32_t startArticle = 0;
  std::int32_t startOffset = 0;
  std::int32_t endArticle = 0;
  std::int32_t endOffset = 0;
};
KeyedRecords scriptureSpanRecords(const std::vector<ScrSpanEntry>& entries);
// "ATSX" "hlst" (12-byte records) and "hits": two skipped bytes, then one
// stream-expanded block per article holding its references. The hits count
// is the number of references unless one is given.
struct ArticleScrsEntry {
  std::int32_t article = 0;
  std::vector<IndexBytes> references;
  std::optional<std::int32_t> hitsCount;
};
struct ArticleScrsLists {
  IndexBytes records;  // "hlst"
  IndexBytes hits;     // "hits"
};
ArticleScrsLists articleScrsLists(const std::vector<ArticleScrsEntry>& entries);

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

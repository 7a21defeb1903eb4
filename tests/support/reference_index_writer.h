// Writers of the reference lists ("RTAX", "ATRX", "RIDX") and of the
// cross-reference list ("XIDX") for tests, on the index file writer. The
// layouts are described at the top of src/indexes/reference/*.h and
// src/indexes/crossref/xref_index.h. References are verse numbers of
// whatever map the test uses (see ref_map_writer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/index_file_writer.h"

namespace vestamar::test {

struct RefToArticleRecord {
  std::uint16_t ref = 0;
  std::int32_t startArticle = 0;
  std::int32_t startOffset = 0;
  std::int32_t endArticle = 0;
  std::int32_t endOffset = 0;
};

struct ArticleToRefsRecord {
  std::int32_t article = 0;
  std::uint16_t firstRef = 0;
  std::uint16_t lastRef = 0;
};

struct RefIndexRecord {
  std::uint16_t ref = 0;
  std::int32_t firstHit = 0;
  std::int32_t secondHit = 0;
};

// "RTAX" with its records and, when given, "bmap" (entryMapData: each book's
// first verse number, first entry and entry count).
ChunkSpec& addRefToArticleList(IndexFileWriter& writer, const std::vector<RefToArticleRecord>& records,
                               const std::optional<std::vector<MapEntry>>& bookMap = std::nullopt);
ChunkSpec& addArticleToRefsList(IndexFileWriter& writer, const std::vector<ArticleToRefsRecord>& records);
ChunkSpec& addRefList(IndexFileWriter& writer, const std::vector<RefIndexRecord>& records);

struct XRefListSpec {
  std::int32_t number = 0;
  std::vector<std::uint16_t> refs;
  std::uint16_t leadingWord = 0;
  // Stored instead of the real values, for broken files.
  std::optional<std::int32_t> storedCount;
  std::optional<std::uint32_t> storedOffset;
};

// "XIDX" with one record per list (sorted by the writer) and, unless
// withHits is false, "hits" holding the lists in the order given.
ChunkSpec& addXRefList(IndexFileWriter& writer, const std::vector<XRefListSpec>& lists, bool withHits = true);

}  // namespace vestamar::test

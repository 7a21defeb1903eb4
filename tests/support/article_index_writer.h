// Writer of article index lists ("AIDX") for tests, on the index file
// writer. The layout is described at the top of
// src/indexes/article/article_index.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/index_file_writer.h"

namespace vestamar::test {

struct ArticleHdrSpec {
  std::int32_t article = 0;
  std::int32_t charOffset = 0;  // bits 0-30
  bool mainArticle = false;
  std::optional<std::u16string> title;  // none: title offset -1
  std::uint8_t level = 0;
  std::int32_t bodyOffset = 0;
  std::int32_t levelIndexOffset = 0;
  // Stored instead of the title's real offset, for broken files.
  std::optional<std::int32_t> titleOffset;
};

struct ArticleIndexSpec {
  std::int16_t version = 1;
  std::int32_t articleCount = 0;
  std::int16_t fourthValue = 0;
  std::vector<ArticleHdrSpec> headers;
  // Stored instead of the number of headers.
  std::optional<std::int32_t> headerCount;
  std::optional<std::vector<std::int32_t>> articleToHdr;  // "atoi"
  std::optional<std::vector<std::uint32_t>> charCounts;   // "ccct"
  // Replaces the titles' "klst" (counted, terminated 16-bit texts laid out in
  // header order), for broken files.
  std::optional<IndexBytes> rawTitles;
};

// One 21-byte "hlst" record.
IndexBytes articleHdrRecord(const ArticleHdrSpec& hdr, std::int32_t titleOffset);
// A counted 16-bit title with its terminator.
IndexBytes countedTitle(std::u16string_view title);

// Adds the "AIDX" list to the file and returns it.
ChunkSpec& addArticleIndex(IndexFileWriter& writer, const ArticleIndexSpec& spec);

}  // namespace vestamar::test

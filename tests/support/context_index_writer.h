// Writer of context index lists ("CIDX") for tests, on the index file
// writer. The layout is described at the top of
// src/indexes/context/context_index.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/index_file_writer.h"

namespace vestamar::test {

struct ContextSpec {
  std::string text;  // 8-bit, Windows-1252
  std::int32_t article = 0;
};

struct ContextIndexSpec {
  std::int16_t version = 1;
  // Sorted by the writer in C byte order, as the index keeps them.
  std::vector<ContextSpec> contexts;
  // "coff": by default one entry per article up to the highest article,
  // each its context's record number, -1 where an article has none.
  bool withArticleToRecord = true;
  std::optional<std::vector<std::int32_t>> articleToRecord;
  // The last text is written without its 0 byte, for broken files.
  bool terminateLastText = true;
};

// Adds the "CIDX" list to the file and returns it.
ChunkSpec& addContextIndex(IndexFileWriter& writer, const ContextIndexSpec& spec);

}  // namespace vestamar::test

// Writer of whole-book index files ("BIDX") for tests and seeds: the index
// information, book records, the "pcih" marker and every index kind, each
// with the other writers of this folder. The layouts are described at the
// top of src/indexes/book/bk_index.h and of each kind's reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/article_index_writer.h"
#include "support/context_index_writer.h"
#include "support/index_file_writer.h"
#include "support/reference_index_writer.h"

namespace vestamar::test {

struct BookRecordSpec {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::uint32_t third = 0;
  std::uint16_t fourth = 0;
};

// One scripture index pair: "STAX" (with its scheme name) and "ATSX".
struct ScriptureIndexSpec {
  std::string schemeName;
  std::vector<ScrSpanEntry> spans;
  std::vector<ArticleScrsEntry> articles;
};

struct BookIndexSpec {
  std::optional<std::vector<std::uint16_t>> languages;  // "idxi"
  std::optional<std::vector<BookRecordSpec>> books;     // "bkid"
  std::optional<std::int16_t> bookCount;                // stored instead of books->size()
  bool pcih = false;
  bool wordIndexes = false;                         // "WIDX"
  bool bibleWordIndexes = false;                    // "BWDX"
  std::optional<std::vector<PhraseEntry>> phrases;  // "PIDX"
  std::optional<std::vector<MapEntry>> phraseLetters;  // its "lmap"
  std::optional<std::int32_t> phraseCount;             // stored instead of phrases->size()
  std::vector<std::uint32_t> phraseKeyOffsets;         // stored instead of where the keys are
  std::optional<ArticleIndexSpec> articles;         // "AIDX"
  std::optional<ContextIndexSpec> contexts;         // "CIDX"
  std::vector<ScriptureIndexSpec> scriptures;
  std::optional<std::vector<MapEntry>> scriptureMap;              // "STAX" form "smap"
  std::optional<std::vector<RefIndexRecord>> refs;                // "RIDX"
  std::optional<std::vector<XRefListSpec>> crossRefs;             // "XIDX"
  std::optional<std::vector<RefToArticleRecord>> refToArticles;   // "RTAX"
  std::optional<std::vector<MapEntry>> refBookMap;                // its "bmap"
  std::optional<std::vector<ArticleToRefsRecord>> articleToRefs;  // "ATRX"
};

IndexFileWriter bookIndexFile(const BookIndexSpec& spec);

}  // namespace vestamar::test

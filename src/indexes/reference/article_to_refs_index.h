// The article-to-references index ("ATRX"): for each article that holds
// Bible references, the first and the last of them. With the
// reference-to-article index it answers which reference covers, or comes
// closest to, a position in the text.
//
// Parts of the "ATRX" list (little-endian):
//   "info"  offset | size | meaning
//           0      | 2    | version, signed
//           2      | 4    | header count H
//   "hlst"  H records of 8 bytes, sorted by article:
//           0      | 4    | article
//           4      | 2    | first reference the article holds
//           6      | 2    | last reference the article holds
//
// "hlst" is copied into memory at open. An index is used by one thread at a
// time.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "indexes/base/index_base.h"
#include "indexes/base/list_part_file.h"
#include "indexes/reference/ref_to_article_index.h"

namespace indexes {

struct ArticleRefs {
  std::int32_t article = 0;
  refs::RefNumber first = 0;
  refs::RefNumber last = 0;
};

class CArticleToRefsIndex : public CIndexBase {
 public:
  static constexpr std::int32_t kRecordSize = 8;

  CArticleToRefsIndex() = default;
  ~CArticleToRefsIndex() override;

  void SetPath(std::string_view parentPath) override;
  // Frees the headers in memory.
  void Unload() override;
  // Copies "hlst" into memory; nothing changes without it. Loading over
  // headers already held fails an assertion.
  virtual void Load(input::File& input);

  // Reads "info" and loads the headers when there are any. The
  // reference-to-article index is borrowed.
  void Open(CIndexInfo* owner, CRefToArticleIndex* refToArticle, input::File* input, std::string_view parentPath,
            input::File* alternative = nullptr);
  CRefToArticleIndex* GetRefToArticleIndex() const { return refToArticle_; }

  // Record i of the headers in memory; outside them throws io::OverrunError.
  ArticleRefs ReadRecord(std::int32_t i) const;
  // The article's record. Not found: recordIndex is the record the search
  // compared last (-1 when it compared none).
  bool FindArticle(std::int32_t article, ArticleRefs& found, std::int32_t& recordIndex);
  // The reference whose stretch holds the position.
  bool FindRefAtPosition(std::int32_t article, std::int32_t offset, refs::RefNumber& ref);
  // For a position no stretch holds: the reference before it in its
  // article (or the article's first); in an article without references the
  // earliest-starting reference of the next article that has some, else the
  // last reference of the one before.
  bool GetClosestRefFromArticleAndOffset(std::int32_t article, std::int32_t offset, refs::RefNumber& ref);

 private:
  // The reference-to-article index; its absence fails an assertion.
  CRefToArticleIndex& RequireRefToArticle() const;
  // The entry of a reference the article claims; its absence fails an
  // assertion.
  void RequireOffsets(refs::RefNumber ref, std::int32_t& index, RefToArticleEntry& entry) const;

  CRefToArticleIndex* refToArticle_ = nullptr;
  std::unique_ptr<ListPartFile> headers_;
};

}  // namespace indexes

// From an article to the scripture references its text treats, and from a
// position in the text to the one reference that covers it; the partner of
// the scripture index of the same number and scheme.
//
// "ATSX" list number n:
//   "info": version (16-bit), header count H (32-bit)
//   "hlst": H records of 12 bytes, sorted by article (signed):
//     offset | size | meaning
//     0      | 4    | article
//     4      | 4    | hits offset into the hit data
//     8      | 4    | hits count: the article's references
//   "hits": 2 bytes skipped, then the hit data: at each hits offset a
//           stream-expanded block whose content is the article's references
//           in the stored form without scheme name, one after the other
//
// "hlst" is copied into memory at open; searches read the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "files/input/file.h"
#include "indexes/base/index_base.h"
#include "indexes/hits/index_hits.h"
#include "indexes/scripture/numbered_index.h"
#include "refs/scr/scr.h"

namespace indexes {

class CScrToArticleIndex;

// One header record and its number.
struct ArticleScrsRecord {
  std::int32_t record = -1;
  std::int32_t article = 0;
  std::int32_t byteOffset = 0;  // record x 12
  std::int32_t hitsOffset = 0;
  std::int32_t hitsCount = 0;
};

class CArticleToScrsIndex : public CNumberedIndex {
 public:
  static constexpr std::int32_t kRecordSize = 12;

  void SetPath(std::string_view parentPath) override;
  void Unload() override;
  // The base's two values, then a 16-bit index number.
  void ReadHeaderWords(input::File& input) override;
  // Copies "hlst" of list number n.
  virtual void Load(input::File& input, std::int32_t indexNumber);

  void Open(CIndexInfo* owner, input::File* input, std::string_view parentPath, std::int32_t indexNumber,
            CScrToArticleIndex* paired, input::File* alternative = nullptr);

  // Record r into `out`. False without the header list; a record outside
  // the list throws io::OverrunError.
  bool ReadIndexHdr(std::int32_t r, ArticleScrsRecord& out);
  // The record of the article; `out.record` is set either way.
  bool GetOffsetsFromArticle(std::int32_t article, ArticleScrsRecord& out);
  // The record of the article, else the highest record below it, else
  // record 0; `out.article` is that record's article. False only when H is 0.
  bool GetClosestOffsetsFromArticle(std::int32_t article, ArticleScrsRecord& out);
  // The reference that covers the position: among the article's references
  // the one whose span holds it (or the last one whose span ends before it);
  // for an article without references the last reference of the nearest
  // article before it, or the first of the nearest after it. False only
  // when H is 0.
  bool GetScriptureForPosition(std::int32_t article, std::int32_t offset, refs::CScr& out);

  CScrToArticleIndex* GetPairedIndex() const { return paired_; }
  bool HasHeaderList() const { return headers_ != nullptr; }

 private:
  CScrToArticleIndex* paired_ = nullptr;  // borrowed
  std::unique_ptr<input::File> headers_;
};

// The references of one "ATSX" record, one after another.
class CArticleToScrsIndexHits : public CbIndexHits2 {
 public:
  explicit CArticleToScrsIndexHits(CArticleToScrsIndex* owner);
  ~CArticleToScrsIndexHits() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::ArticleToScrsIndexHits; }

  void StartAtIndexHdr(std::int32_t r);
  bool StartAtArticle(std::int32_t article);
  // Loads the hit data of the record located.
  void Start();
  // The next reference, or null when they are done. A reference that cannot
  // be read (a stored field count of 0 or above 64, or data that ends)
  // ends the references there.
  const refs::CScr* Next();

  std::int32_t GetArticle() const { return article_; }
  std::int32_t GetHitsOffset() const { return firstHitValue_; }
  std::int32_t GetHitsCount() const { return secondHitValue_; }

 private:
  void SetIndexHdr(std::int32_t r);
  void TakeRecord(const ArticleScrsRecord& record);
  CArticleToScrsIndex* Owner() const { return static_cast<CArticleToScrsIndex*>(index_); }
  void LoadHits();

  std::unique_ptr<input::File> hitData_;
  std::int32_t article_ = 0;
  refs::CScr current_;
};

}  // namespace indexes

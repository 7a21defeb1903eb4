// The book index: every index of one book of the older format, opened from
// the book's index file in a fixed order, with a flag word saying which kinds
// were found, and the caches of previous hits of the search engine.
//
// "bkid" (a root chunk's data): book records, kept and not interpreted:
//   offset | size | meaning
//   0      | 2    | count n, signed; a negative count means no records
//   2      | 10n  | n times: 16-bit, 16-bit, 32-bit, 16-bit values
// "pcih" (a root chunk): only its presence is tested.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections/object.h"
#include "files/input/file.h"
#include "indexes/article/article_index.h"
#include "indexes/base/index_info.h"
#include "indexes/base/word_index.h"
#include "indexes/context/context_index.h"
#include "indexes/crossref/xref_index.h"
#include "indexes/hits/prev_hits.h"
#include "indexes/hits/prev_ref_hits.h"
#include "indexes/phrase/phrase_index.h"
#include "indexes/reference/article_to_refs_index.h"
#include "indexes/reference/ref_index.h"
#include "indexes/reference/ref_to_article_index.h"
#include "indexes/scripture/article_to_scrs_index.h"
#include "indexes/scripture/scr_to_article_index.h"

namespace refs {
class CRefMap;
class CScrScheme;
}  // namespace refs

namespace indexes {

struct BookRecord {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::uint32_t third = 0;
  std::uint16_t fourth = 0;
};

class CBkIndex : public CObject {
 public:
  // Bits of the flag word.
  static constexpr std::uint32_t kWordIndexes = 0x0001;
  static constexpr std::uint32_t kPhraseIndexes = 0x0002;
  static constexpr std::uint32_t kRefIndex = 0x0008;
  static constexpr std::uint32_t kXRefIndex = 0x0010;
  static constexpr std::uint32_t kRefToArticleIndex = 0x0020;
  static constexpr std::uint32_t kArticleToRefsIndex = 0x0040;
  static constexpr std::uint32_t kBibleWordIndexes = 0x0080;
  static constexpr std::uint32_t kSeveralBooks = 0x0100;
  static constexpr std::uint32_t kScriptureIndexes = 0x1000;

  // Empty, over the title's index file, in the default versification map.
  explicit CBkIndex(input::File* input);
  ~CBkIndex() override;
  CBkIndex(const CBkIndex&) = delete;
  CBkIndex& operator=(const CBkIndex&) = delete;
  MFCObjectType GetObjectType() const override { return MFCObjectType::BkIndex; }

  // Opens every index the file has (the input at its start). False, with
  // nothing changed, only when `check` is set and the file has "pcih";
  // errors of the file pass by exception, and what was made so far stays
  // until the next Close.
  bool Open(input::File& input, const refs::CRefMap* map, std::string_view parentPath, bool check);
  void Close();

  CIndexInfo& GetIndexInfo() { return info_; }
  CArticleIndex* GetArticleIndex() const { return articleIndex_.get(); }
  CContextIndex* GetContextIndex() const { return contextIndex_.get(); }
  CRefIndex* GetRefIndex() const { return refIndex_.get(); }
  CXRefIndex* GetXRefIndex() const { return xrefIndex_.get(); }
  CRefToArticleIndex* GetRefToArticleIndex() const { return refToArticleIndex_.get(); }
  CArticleToRefsIndex* GetArticleToRefsIndex() const { return articleToRefsIndex_.get(); }
  std::uint32_t GetFlags() const { return flags_; }
  const refs::CRefMap* GetRefMap() const { return refMap_; }
  const std::vector<BookRecord>& GetBookRecords() const { return bookRecords_; }

  bool HasScriptureIndexes() const { return !scriptureIndexes_.empty(); }
  std::int32_t GetScriptureIndexCount() const { return static_cast<std::int32_t>(scriptureIndexes_.size()); }
  // The i-th usable scripture index (a scheme and headers) and its partner.
  CScrToArticleIndex* GetScriptureIndex(std::int32_t i) const;
  CArticleToScrsIndex* GetArticleToScrsIndex(std::int32_t i) const;
  const refs::CScrScheme* GetScriptureScheme(std::int32_t i) const;
  // The first usable scripture index of the scheme; -1 for none or null.
  std::int32_t FindScriptureIndex(const refs::CScrScheme* scheme) const;
  // Those without a scheme or without headers.
  std::int32_t GetUnusableScriptureIndexCount() const {
    return static_cast<std::int32_t>(unusableScriptureIndexes_.size());
  }

  CPrevHitsCache* GetWordPrevHits(std::int32_t i) const;
  CPrevHitsCache* GetBibleWordPrevHits(std::int32_t i) const;
  CPrevHitsCache* GetPhrasePrevHits(std::int32_t i) const;
  CPrevRefHitsCache* GetPrevRefHitsCache() const { return prevRefHits_.get(); }

  // Not provided on this platform: each logs the port notice, answers null.
  CWordIndex* GetWordIndex(std::int32_t languageSlot);
  CBibleWordIndex* GetBibleWordIndex(std::int32_t languageSlot);
  CPhraseIndex* GetPhraseIndex(std::int32_t languageSlot);

  std::int32_t GetWordIndexCount() const { return static_cast<std::int32_t>(wordIndexes_.size()); }
  std::int32_t GetPhraseIndexCount() const { return static_cast<std::int32_t>(phraseIndexes_.size()); }
  // The phrase index opened for the i-th language of the index information
  // (every one reads the book's first "PIDX" list); null past the count.
  CPhraseIndex* GetOpenedPhraseIndex(std::int32_t i) const;

 private:
  using Caches = std::vector<std::unique_ptr<CPrevHitsCache>>;

  void ReadBookRecords(input::File& input);
  // Makes one cache per language.
  static void MakeCaches(Caches& caches, std::int32_t languages);
  void OpenReferenceIndexes(input::File& input, std::string_view parentPath);
  void OpenScriptureIndexes(input::File& input, const riff::Chunk& root);

  CIndexInfo info_;
  std::vector<std::unique_ptr<CWordIndex>> wordIndexes_;
  std::vector<std::unique_ptr<CBibleWordIndex>> bibleWordIndexes_;
  std::vector<std::unique_ptr<CPhraseIndex>> phraseIndexes_;
  std::unique_ptr<CArticleIndex> articleIndex_;
  std::unique_ptr<CContextIndex> contextIndex_;
  std::unique_ptr<CRefIndex> refIndex_;
  std::unique_ptr<CXRefIndex> xrefIndex_;
  std::unique_ptr<CRefToArticleIndex> refToArticleIndex_;
  std::unique_ptr<CArticleToRefsIndex> articleToRefsIndex_;
  std::vector<std::unique_ptr<CScrToArticleIndex>> scriptureIndexes_;
  std::vector<std::unique_ptr<CArticleToScrsIndex>> articleToScrsIndexes_;
  std::vector<std::unique_ptr<CScrToArticleIndex>> unusableScriptureIndexes_;
  std::vector<std::unique_ptr<CArticleToScrsIndex>> unusableArticleToScrsIndexes_;
  const refs::CRefMap* refMap_ = nullptr;
  std::vector<BookRecord> bookRecords_;
  std::uint32_t flags_ = 0;
  std::string path_;
  input::File* input_ = nullptr;
  Caches wordPrevHits_;
  Caches bibleWordPrevHits_;
  Caches phrasePrevHits_;
  std::unique_ptr<CPrevRefHitsCache> prevRefHits_;
};

}  // namespace indexes

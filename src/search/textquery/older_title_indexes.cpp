/*
 * Answers the query operands' look-ups from one book index and turns its hits into the search's
 * own hit types. A look-up picks an index, by the slot of the key's language except for
 * references, builds a hit list on it and runs Find. Only a successful Find is wrapped in a
 * reader, which then owns the hit list; null means either that the index is absent or that nothing
 * was found. A reader returns a pointer to its single buffered hit, so each call to Next
 * overwrites the hit before it. The key walk shares the choice of index by language but hands keys
 * to a callback.
 */
#include "search/textquery/older_title_indexes.h"

#include <utility>

#include "indexes/book/bk_index.h"
#include "indexes/hits/index_hits.h"
#include "indexes/hits/word_index_hits.h"
#include "indexes/keys/word_index_keys.h"
#include "refs/ref/ext_ref.h"
#include "text/lstring/lstring.h"

namespace KardoRes {
namespace {

// GetIndexFlags masks the book's flags with this, so operands see only the four kinds of index
// that can be looked up here.
constexpr uint8_t kOperandIndexes = ITextQueryIndexes::kWordIndex | ITextQueryIndexes::kPhraseIndex |
                                    ITextQueryIndexes::kReferenceIndex | ITextQueryIndexes::kBibleWordIndex;

SearchWordHit toSearchHit(const indexes::CIndexHit& hit) { return {hit.article, hit.offset, hit.length}; }

// The hits of one found header; the count is the header's, the hits are
// what the index's reader hands out.
template <class Hits>
int32_t remainingOf(const Hits& hits) {
  // A negative remainder is reported as 0, so callers of GetRemaining never see one.
  return hits.GetRemaining() < 0 ? 0 : hits.GetRemaining();
}

// Kept apart from FillingHitReader because this hit list's NextHit returns a pointer, null at the
// end, where the others fill a hit passed to them.
class RefHitReader : public WordHitReader {
 public:
  explicit RefHitReader(std::unique_ptr<indexes::CRefIndexHits> hits) : hits_(std::move(hits)) {}
  int32_t GetCount() const override { return hits_->GetSecondHitValue(); }
  int32_t GetRemaining() const override { return remainingOf(*hits_); }
  const SearchWordHit* Next() override {
    const indexes::CIndexHit* hit = hits_->NextHit();
    if (hit == nullptr) return nullptr;
    current_ = toSearchHit(*hit);
    return &current_;
  }

 private:
  std::unique_ptr<indexes::CRefIndexHits> hits_;
  SearchWordHit current_{};
};

// Readers whose NextHit fills a hit and answers 0 when there is none.
template <class Hits>
class FillingHitReader : public WordHitReader {
 public:
  explicit FillingHitReader(std::unique_ptr<Hits> hits) : hits_(std::move(hits)) {}
  int32_t GetCount() const override { return hits_->GetSecondHitValue(); }
  int32_t GetRemaining() const override { return remainingOf(*hits_); }
  const SearchWordHit* Next() override {
    indexes::CIndexHit hit;
    if (hits_->NextHit(hit) == 0) return nullptr;
    // The filled hit is a local that ends with this call, so it is converted into the member
    // before its address is returned.
    current_ = toSearchHit(hit);
    return &current_;
  }

 private:
  std::unique_ptr<Hits> hits_;
  SearchWordHit current_{};
};

// Pairs each word hit with a verse. Its total comes from GetHitCount, where the word hit readers
// use GetSecondHitValue.
class BibleWordHitReader : public VerseHitReader {
 public:
  explicit BibleWordHitReader(std::unique_ptr<indexes::CBibleWordIndexHits> hits) : hits_(std::move(hits)) {}
  int32_t GetCount() const override { return hits_->GetHitCount(); }
  int32_t GetRemaining() const override { return remainingOf(*hits_); }
  const SearchVerseHit* Next() override {
    indexes::CIndexHit hit;
    if (hits_->NextHit(hit) == 0) return nullptr;
    // The verse is not part of the filled hit but is asked of the hit list, so it has to be read
    // after NextHit and before the next advance.
    current_ = {toSearchHit(hit), refs::CRef(hits_->GetRef().GetNumber())};
    return &current_;
  }

 private:
  std::unique_ptr<indexes::CBibleWordIndexHits> hits_;
  SearchVerseHit current_{};
};

}  // namespace

uint8_t COlderTitleIndexes::GetIndexFlags() const { return static_cast<uint8_t>(book_.GetFlags() & kOperandIndexes); }

std::vector<uint16_t> COlderTitleIndexes::GetLanguages() const {
  std::vector<uint16_t> languages;
  indexes::CIndexInfo& info = book_.GetIndexInfo();
  for (int32_t i = 0; i < info.GetCount(); ++i) languages.push_back(info.GetItem(i));
  return languages;
}

// The word's own language decides which index is searched, so the same letters under another
// language id may go to another index.
std::unique_ptr<WordHitReader> COlderTitleIndexes::FindWord(const CLString& word) {
  indexes::CWordIndex* index = book_.GetWordIndex(book_.GetIndexInfo().GetLanguageSlot(word.GetLangId()));
  if (index == nullptr) return nullptr;
  auto hits = std::make_unique<indexes::CWordIndexHits>(index);
  if (!hits->Find(word)) return nullptr;
  return std::make_unique<FillingHitReader<indexes::CWordIndexHits>>(std::move(hits));
}

std::unique_ptr<VerseHitReader> COlderTitleIndexes::FindBibleWord(const CLString& word) {
  indexes::CBibleWordIndex* index = book_.GetBibleWordIndex(book_.GetIndexInfo().GetLanguageSlot(word.GetLangId()));
  if (index == nullptr) return nullptr;
  auto hits = std::make_unique<indexes::CBibleWordIndexHits>(index);
  if (!hits->Find(word)) return nullptr;
  return std::make_unique<BibleWordHitReader>(std::move(hits));
}

// Keys are looked up in the phrase index, which is why CSearchKey::Evaluate tests kPhraseIndex
// before calling this.
std::unique_ptr<WordHitReader> COlderTitleIndexes::FindKey(const CLString& key) {
  indexes::CPhraseIndex* index = book_.GetPhraseIndex(book_.GetIndexInfo().GetLanguageSlot(key.GetLangId()));
  if (index == nullptr) return nullptr;
  auto hits = std::make_unique<indexes::CPhraseIndexHits>(index);
  if (!hits->Find(key)) return nullptr;
  return std::make_unique<FillingHitReader<indexes::CPhraseIndexHits>>(std::move(hits));
}

// The one look-up without a language slot: the book has a single reference index.
std::unique_ptr<WordHitReader> COlderTitleIndexes::FindReference(const refs::CExtRef& reference) {
  indexes::CRefIndex* index = book_.GetRefIndex();
  if (index == nullptr) return nullptr;
  auto hits = std::make_unique<indexes::CRefIndexHits>(index);
  if (!hits->Find(reference)) return nullptr;
  return std::make_unique<RefHitReader>(std::move(hits));
}

// Ends quietly when there is no index or its keys cannot be loaded, without a call to visit; visit
// ends the walk early by returning false.
void COlderTitleIndexes::WalkWordKeys(bool bible, int languageId, char16_t /*first*/,
                                      const std::function<bool(const CLString& key)>& visit) {
  const int32_t slot = book_.GetIndexInfo().GetLanguageSlot(static_cast<uint16_t>(languageId));
  // Both kinds are held as a CWordIndex, so one key walker serves them.
  indexes::CWordIndex* index = bible ? book_.GetBibleWordIndex(slot) : book_.GetWordIndex(slot);
  if (index == nullptr) return;
  // The word indexes have no first-character table here: every key is
  // walked.
  indexes::CWordIndexKeys keys;
  if (!keys.Attach(index) || !keys.LoadKeys()) return;
  keys.SeekTo(0);
  // The same key object is refilled on every round, so a visitor that wants to keep a key must
  // copy it.
  CLString key;
  while (keys.NextKey(key) != nullptr) {
    if (!visit(key)) return;
  }
}

}  // namespace KardoRes

/*
 * Parses a query once and then runs it against one title after another. SetQuery must succeed
 * before Search does any work, and parsed_ carries that result between them. For a title with a
 * book index, Search builds adapters over its indexes, verse starts and article words, lends them
 * to the title search for the run and detaches them afterwards. Without a book index the search
 * runs with none attached by that call.
 */
#include "search/textquery/text_query_search.h"

#include <exception>
#include <vector>

#include "indexes/book/bk_index.h"
#include "layout/title/title.h"
#include "search/textquery/older_title_indexes.h"
#include "search/textquery/title_article_words.h"
#include "text/tags/language_runs.h"

namespace KardoRes {
namespace {

// Verse starts from the title's reference-to-article index.
class RefToArticleVerseStarts : public IVerseStarts {
 public:
  explicit RefToArticleVerseStarts(indexes::CRefToArticleIndex* index) : index_(index) {}

  // A missing index, an unknown verse and a read error all answer false, leaving article and
  // offset untouched.
  bool GetVerseStart(const refs::CRef& verse, int32_t& article, int32_t& offset) override {
    if (index_ == nullptr) return false;
    int32_t found = 0;
    indexes::RefToArticleEntry entry;
    try {
      if (!index_->GetOffsets(verse.GetNumber(), found, entry)) return false;
    } catch (const std::exception&) {
      // A damaged index places no verse.
      return false;
    }
    article = entry.start.article;
    offset = entry.start.offset;
    return true;
  }

 private:
  // Borrowed from the book index, and may be null.
  indexes::CRefToArticleIndex* index_;
};

}  // namespace

CTextQuerySearch::CTextQuerySearch() = default;

CTextQuerySearch::~CTextQuerySearch() = default;

int32_t CTextQuerySearch::SetQuery(const char16_t* text, int32_t length) {
  std::vector<char16_t> input;
  // Null text or a length of zero or less becomes an empty query, still wrapped in its language
  // markers.
  const int32_t n = text != nullptr && length > 0 ? length : 0;
  input.reserve(static_cast<size_t>(n) + 4);
  input.push_back(languageruns::kRunStart);
  input.push_back(static_cast<char16_t>(languageruns::kDefaultLanguage));
  if (n > 0) input.insert(input.end(), text, text + n);
  input.push_back(languageruns::kRunEnd);
  // SetText is given no length, so the buffer needs its own terminator.
  input.push_back(0);
  CMLString typed;
  typed.SetText(input.data(), languageruns::kDefaultLanguage);
  search_.SetTypedSearch(typed);
  const int32_t code = search_.Parse(this, &errorColumn_);
  parsed_ = code == 0;
  return code;
}

bool CTextQuerySearch::Search(CTitle* title, CKardoSearchState& state, ResourceResults& results) {
  // What a failed parse left is a fragment of the query, not the query.
  if (!parsed_) return true;
  search_.SetTitle(title);
  indexes::CBkIndex* book = title != nullptr ? title->GetBkIndex() : nullptr;
  if (book == nullptr) {
    search_.Run(this, state, results);
    return true;
  }
  // The three adapters are locals, while search_ is a member that outlives them, hence the null
  // pointers set after the run.
  COlderTitleIndexes older(*book);
  RefToArticleVerseStarts starts(book->GetRefToArticleIndex());
  CTitleArticleWords words(*title);
  search_.SetIndexes(&older);
  search_.SetVerseStarts(&starts);
  search_.SetArticleWords(&words);
  search_.SetVersificationMap(book->GetRefMap());
  search_.Run(this, state, results);
  search_.SetIndexes(nullptr);
  search_.SetVerseStarts(nullptr);
  search_.SetArticleWords(nullptr);
  return true;
}

}  // namespace KardoRes

/*
 * Matches query terms as prefixes against the words of a title's older indexes and collects the
 * matches in a TermListResourceData. The Search overloads narrow from title to index information
 * to single terms, and SearchTerm does the matching on whatever index GetIndex hands it, passing
 * over a position that has none. What differs between kinds of index sits behind the virtual
 * methods and the template arguments. The Run functions pass one data object through their
 * searchers, so the matches of several kinds gather in the same list.
 */
#include "search/terms/brenk_term_searcher.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "indexes/book/bk_index.h"
#include "layout/base/title_interface.h"
#include "search/results/term_list_results.h"
#include "search/textquery/operand_text.h"
#include "searchindex/query/query_term_record.h"
#include "text/langtable/language_list.h"
#include "text/lstring/lstring.h"
#include "text/tags/language_runs.h"

namespace KardoRes {
namespace {

// Sizes the id array in SearchTerm and is also the limit given to the look-up that fills it, so
// the two must stay the same.
constexpr int kMostLanguages = 32;
constexpr char16_t kWordEnd = 0x00FF;

// Languages whose indexes never give terms.
bool isUnlistedLanguage(uint16_t language) {
  // Both ends of each range belong to it: 257 and 263 are refused, 256 and 264 are not.
  return (language >= 257 && language <= 263) || language == 1800 || (language >= 1809 && language <= 1814) ||
         language == 1824 || language == 1825;
}

// The size test must come first: for a shorter text the subtraction would wrap round and substr
// would throw.
bool endsWith(const std::u16string& text, std::u16string_view end) {
  return text.size() >= end.size() && std::u16string_view(text).substr(text.size() - end.size()) == end;
}

// Left without a body on purpose of the specializations below: an index type that has none fails
// to build.
template <class Index>
Index* bookIndexOfKind(indexes::CBkIndex& book, int32_t i);

template <>
indexes::CWordIndex* bookIndexOfKind<indexes::CWordIndex>(indexes::CBkIndex& book, int32_t i) {
  return book.GetWordIndex(i);
}
template <>
indexes::CBibleWordIndex* bookIndexOfKind<indexes::CBibleWordIndex>(indexes::CBkIndex& book, int32_t i) {
  return book.GetBibleWordIndex(i);
}
template <>
indexes::CPhraseIndex* bookIndexOfKind<indexes::CPhraseIndex>(indexes::CBkIndex& book, int32_t i) {
  return book.GetPhraseIndex(i);
}

}  // namespace

// Each ending is tried once, in this order: "^lov.*(.*)" becomes "lov.*(.*)", then "lov.*", then
// "lov". The size tests keep at least one character before the ending, so a bare ".*" stays as it
// is. Other pattern characters are left in the text and searched literally.
std::u16string RegexTermAsPrefix(std::u16string text) {
  if (!text.empty() && text.front() == u'^') text.erase(0, 1);
  if (text.size() >= 5 && endsWith(text, u"(.*)")) text.resize(text.size() - 4);
  if (text.size() >= 3 && endsWith(text, u".*")) text.resize(text.size() - 2);
  return text;
}

void CBrenkTermSearcherBase::Search(ITitle* title, const std::vector<QueryListTerm>& terms,
                                    TermListResourceData& data) {
  if (terms.empty() || title == nullptr) return;
  indexes::CBkIndex* book = title->GetBkIndex();
  if (book == nullptr) return;
  Search(TermIndexInfo{book, book->GetFlags(), book->GetIndexInfo().GetCount()}, terms, data);
}

void CBrenkTermSearcherBase::Search(const TermIndexInfo& info, const std::vector<QueryListTerm>& terms,
                                    TermListResourceData& data) {
  // SearchTerm repeats the flag and count tests because it is public and can be called without
  // passing through here.
  if (terms.empty() || (info.flags & GetFlag()) == 0 || info.indexCount == 0) return;
  for (const QueryListTerm& term : terms) {
    SearchTerm(info, std::u16string(term.text.view()), term.record.MatchKind(), term.record.Language(), data);
  }
}

void CBrenkTermSearcherBase::SearchTerm(const TermIndexInfo& info, std::u16string text, uint32_t matchKind,
                                        const unicode::ustring& language, TermListResourceData& data) {
  if ((info.flags & GetFlag()) == 0 || info.indexCount == 0) return;
  // The match kind has no other effect: terms of every other kind are searched as prefixes too,
  // with their text unchanged.
  if (matchKind == SearchUtil::kMatchRegexp) text = RegexTermAsPrefix(std::move(text));
  uint16_t ids[kMostLanguages] = {};
  int idCount = 0;
  if (!language.empty()) {
    const std::string tag = UnicodeRangeToUTF8(language.view());
    if (!tag.empty()) FindLanguageIdsByPrefix(tag.c_str(), kMostLanguages, ids, &idCount);
  }
  for (int32_t i = 0; i < info.indexCount; ++i) {
    std::unique_ptr<ITermIndex> index = GetIndex(info, i);
    if (index == nullptr || index->GetWordCount() <= 0) continue;
    const uint16_t languageId = index->GetLanguageId();
    if (isUnlistedLanguage(languageId)) continue;
    // An idCount of 0 lets every language through. That happens with an empty language and also
    // with a tag for which the look-up gave no ids.
    if (idCount > 0 && std::find(ids, ids + idCount, languageId) == ids + idCount) continue;

    // The key is built afresh for each index, since it carries that index's language and
    // NormalizeKey may change it; text itself stays untouched for the next one.
    CLString key(languageId, text.c_str(), static_cast<int>(text.size()));
    NormalizeKey(key);
    const std::u16string keyText = StringUnits(key);
    // front() below needs at least one character.
    if (keyText.empty()) continue;
    int32_t first = 0;
    int32_t count = 0;
    if (!index->FindFirstCharBlock(keyText.front(), first, count)) continue;
    const int32_t found = index->SearchBlock(keyText, first, count);
    if (found < 0) continue;
    std::u16string word;
    unicode::ustring term;
    // The words are in order, so the matches stand together and the first mismatch ends the walk.
    // With key "lov" and the words "lost", "love", "loved", "low", found is 1, entries 1 and 2 are
    // added, and entry 3 stops the loop.
    for (int32_t entry = found; entry < index->GetWordCount(); ++entry) {
      if (!index->ReadWord(entry, word)) break;
      if (WideStrNCompare(word.c_str(), keyText.c_str(), static_cast<uint32_t>(keyText.size())) != 0) break;
      // Without an end mark find gives npos, and min then keeps the whole word. The cut and the
      // stripping come after the prefix test, which sees the word as it was read.
      word.resize(std::min(word.find(kWordEnd), word.size()));
      StripLanguageCodes(word.c_str(), term);
      data.AddTerm(term, GetTermKind());
    }
  }
}

template <class Index, uint32_t Flag, class HdrSearch, int32_t Kind>
std::unique_ptr<ITermIndex> CBrenkTermSearcher<Index, Flag, HdrSearch, Kind>::GetIndex(const TermIndexInfo& info,
                                                                                        int32_t i) {
  if (info.book == nullptr) return nullptr;
  // The older library's look-up of a title's i-th index of a kind logs the
  // port notice and finds none on this platform, and the word lists its
  // header search would walk are not read here: no index is walked.
  bookIndexOfKind<Index>(*info.book, i);
  return nullptr;
}

template <class Index, uint32_t Flag, class HdrSearch, int32_t Kind>
void CBrenkTermSearcher<Index, Flag, HdrSearch, Kind>::NormalizeKey(CLString& /*key*/) {
  // The older library's key normalization is not provided here: the key
  // stays as it is.
  VESTAMAR_PORT_NOTICE();
}

// These match the extern template lines of the header. A further kind of index needs a line in
// both places and its own bookIndexOfKind.
template class CBrenkTermSearcher<indexes::CWordIndex, 0x1, indexes::CPartialWordHdrSearch, 2>;
template class CBrenkTermSearcher<indexes::CBibleWordIndex, 0x80, indexes::CPartialWordHdrSearch, 2>;
template class CBrenkTermSearcher<indexes::CPhraseIndex, 0x2, indexes::CPartialPhraseHdrSearch, 3>;

void RunWordTermSearchers(ITitle* title, const std::vector<QueryListTerm>& terms, TermListResourceData& data) {
  CWordTermSearcher words;
  words.Search(title, terms, data);
  CBibleWordTermSearcher bibleWords;
  bibleWords.Search(title, terms, data);
  // Called once, after both searchers have added their words.
  data.Finish();
}

// Unlike the word variant, this leaves data without a call to Finish.
void RunTopicTermSearcher(ITitle* title, const std::vector<QueryListTerm>& terms, TermListResourceData& data) {
  CTopicTermSearcher topics;
  topics.Search(title, terms, data);
}

}  // namespace KardoRes

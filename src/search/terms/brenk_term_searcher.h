// Term lists of resources that have only the older indexes: the index words
// and topics that begin with the query's terms, each listed with its term
// kind. One searcher per kind of index: words (kind 2), Bible words (kind 2)
// and topics (kind 3).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/options/resource_search_options.h"

class CLString;
class ITitle;

namespace indexes {
class CBkIndex;
class CBibleWordIndex;
class CPartialPhraseHdrSearch;
class CPartialWordHdrSearch;
class CPhraseIndex;
class CWordIndex;
}  // namespace indexes

namespace KardoRes {

class TermListResourceData;

// One older index as the term searchers walk it: its words in order, with
// a first-character map and a header search.
class ITermIndex {
 public:
  virtual ~ITermIndex() = default;
  virtual uint16_t GetLanguageId() const = 0;
  virtual int32_t GetWordCount() const = 0;
  // The block of entries whose words begin with ch; false when it has none.
  virtual bool FindFirstCharBlock(char16_t ch, int32_t& first, int32_t& count) = 0;
  // The first entry of the block whose word begins with key; negative when
  // there is none.
  virtual int32_t SearchBlock(const std::u16string& key, int32_t first, int32_t count) = 0;
  // The word of entry i; false when it cannot be read.
  virtual bool ReadWord(int32_t i, std::u16string& word) = 0;
};

// What a searcher reads of the title's index information.
struct TermIndexInfo {
  indexes::CBkIndex* book = nullptr;
  uint32_t flags = 0;
  int32_t indexCount = 0;
};

class CBrenkTermSearcherBase {
 public:
  virtual ~CBrenkTermSearcherBase() = default;

  // Adds to data every index word that begins with one of the terms.
  void Search(ITitle* title, const std::vector<QueryListTerm>& terms, TermListResourceData& data);
  // The same over index information already taken from the title.
  void Search(const TermIndexInfo& info, const std::vector<QueryListTerm>& terms, TermListResourceData& data);
  // One term: its text, match kind (a regular expression is searched as
  // the prefix it begins with) and language tag, possibly empty.
  void SearchTerm(const TermIndexInfo& info, std::u16string text, uint32_t matchKind,
                  const unicode::ustring& language, TermListResourceData& data);

  // The i-th index of the searcher's kind, or none.
  virtual std::unique_ptr<ITermIndex> GetIndex(const TermIndexInfo& info, int32_t i) = 0;
  // The index's key normalization.
  virtual void NormalizeKey(CLString& key) = 0;
  virtual int32_t GetTermKind() const = 0;
  // The bit of the index information's flags that says the title has this
  // kind of index.
  virtual uint32_t GetFlag() const = 0;

};

template <class Index, uint32_t Flag, class HdrSearch, int32_t Kind>
class CBrenkTermSearcher : public CBrenkTermSearcherBase {
 public:
  std::unique_ptr<ITermIndex> GetIndex(const TermIndexInfo& info, int32_t i) override;
  void NormalizeKey(CLString& key) override;
  int32_t GetTermKind() const override { return Kind; }
  uint32_t GetFlag() const override { return Flag; }
};

using CWordTermSearcher = CBrenkTermSearcher<indexes::CWordIndex, 0x1, indexes::CPartialWordHdrSearch, 2>;
using CBibleWordTermSearcher =
    CBrenkTermSearcher<indexes::CBibleWordIndex, 0x80, indexes::CPartialWordHdrSearch, 2>;
using CTopicTermSearcher = CBrenkTermSearcher<indexes::CPhraseIndex, 0x2, indexes::CPartialPhraseHdrSearch, 3>;

extern template class CBrenkTermSearcher<indexes::CWordIndex, 0x1, indexes::CPartialWordHdrSearch, 2>;
extern template class CBrenkTermSearcher<indexes::CBibleWordIndex, 0x80, indexes::CPartialWordHdrSearch, 2>;
extern template class CBrenkTermSearcher<indexes::CPhraseIndex, 0x2, indexes::CPartialPhraseHdrSearch, 3>;

// The word, then the Bible word searcher over terms; then the terms of
// data are sorted.
void RunWordTermSearchers(ITitle* title, const std::vector<QueryListTerm>& terms, TermListResourceData& data);
void RunTopicTermSearcher(ITitle* title, const std::vector<QueryListTerm>& terms, TermListResourceData& data);

// A regular-expression term as the prefix it begins with: a leading "^"
// and a trailing "(.*)", then ".*", removed.
std::u16string RegexTermAsPrefix(std::u16string text);

}  // namespace KardoRes

// A query of the text query language run against one open title: the typed
// text, the query composed from it, the parsed and the evaluation lists,
// the option flags and the verse ranges. Every node of the query points to
// it as its search context.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "search/textquery/search_context.h"
#include "search/textquery/search_node.h"
#include "text/mlstring/mlstring.h"

class CTitle;

namespace refs {
class CRef;
}

namespace KardoRes {

class CKardoSearchState;
class CTextQuerySearch;
class ResourceResults;

// Where a verse starts in the title (the reference-to-article index).
class IVerseStarts {
 public:
  virtual ~IVerseStarts() = default;
  // False when the title does not place the verse.
  virtual bool GetVerseStart(const refs::CRef& verse, int32_t& article, int32_t& offset) = 0;
};

class CTitleSearch : public CSearchContext {
 public:
  // How the typed text becomes the query.
  enum Mode : int32_t { kAsTyped = 0, kPhrase = 1, kKey = 2 };
  static constexpr uint32_t kDefaultFlags = 0x266;
  // The term id every hit is reported under.
  static constexpr const char* kTermId = "brenk";

  CTitleSearch();
  ~CTitleSearch() override;

  void SetTypedSearch(const CMLString& typed) { typedSearch_.Assign(typed); }
  const CMLString& GetTypedSearch() const { return typedSearch_; }
  const CMLString& GetQuery() const { return query_; }
  void SetMode(int32_t mode) { mode_ = mode; }
  int32_t GetMode() const { return mode_; }
  int32_t GetLanguage() const { return language_; }

  CSearchStack& GetParseList() { return parseList_; }

  // The open title; not owned.
  void SetTitle(CTitle* title) { title_ = title; }
  CTitle* GetTitle() const { return title_; }
  // Where verse hits are placed; without one every verse hit is dropped.
  void SetVerseStarts(IVerseStarts* starts) { verseStarts_ = starts; }

  // Writes the typed search into the query as the mode asks.
  void ComposeQuery();
  // Composes and parses the query; 0 or the parser's code, with the column
  // of the failure in errorColumn.
  int32_t Parse(CTextQuerySearch* runner, int32_t* errorColumn);
  // Evaluates the parsed query and hands its hits to the search state and
  // the results record.
  int32_t Run(CTextQuerySearch* runner, CKardoSearchState& state, ResourceResults& results);

  // Whether the verse lies in one of the sorted verse ranges.
  bool IsVerseInRanges(const refs::CRef& ref) const override;
  // The ranges as their first and last verses (sorted); tests set them.
  void SetVerseRanges(std::vector<uint16_t> starts, std::vector<uint16_t> ends);

  int32_t GetOperatorCount() const { return operatorCount_; }

 private:
  void ReportVerseHits(CKardoSearchState& state, ResourceResults& results, const CBibleSearchHitArray& verses);
  void ReportWordHits(CKardoSearchState& state, ResourceResults& results, const CSearchHitArray& words);

  CMLString query_;
  CMLString typedSearch_;
  CSearchStack parseList_;
  CTitle* title_ = nullptr;
  IVerseStarts* verseStarts_ = nullptr;
  int32_t operatorCount_ = 0;
  // The sorted first and last verses of the ranges verse hits must lie in.
  std::vector<uint16_t> rangeStarts_;
  std::vector<uint16_t> rangeEnds_;
  // The passage the ranges are refilled from; nothing fills it, so a search
  // that wants verse hits keeps none.
  std::vector<std::pair<uint16_t, uint16_t>> verseRange_;
  int32_t mode_ = kAsTyped;
  int32_t language_ = 1033;
};

}  // namespace KardoRes

// CKardoNewIndexSearch: one query of the XML query language over the first
// stock index of one resource, its outcome collected the way resource
// searches report it: a result per matching place (score, title, hits with
// their term ids) or, in term-list mode, the query's terms. The searcher
// parses and walks the query; the hooks here turn its calls into results.
//
// The per-resource search thread makes one per resource that has a stock
// index; the background searcher derives from it and keeps the hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "searchindex/searcher.h"

namespace XmlDom {
class XmlElement;
}
namespace SearchUtil {
class CIndexManager;
class CLevelMapSequence;
class CQueryOptions;
struct CQueryResult;
}  // namespace SearchUtil

namespace KardoRes {

class CKardoSearchState;
class ResourceResults;
struct SearchResult;
class TermListResourceData;

class CKardoNewIndexSearch : public virtual SearchUtil::CSearcher {
 public:
  // Asked after every result and term with the two values given beside it;
  // true stops the search (which still counts as finished).
  using CancelCallback = bool (*)(std::int32_t user, std::int32_t second);

  CKardoNewIndexSearch();
  ~CKardoNewIndexSearch() override;

  // Not owned; set before Search.
  void SetSearchState(CKardoSearchState* state) { state_ = state; }
  CKardoSearchState* GetSearchState() const { return state_; }
  // The document level of a version-1 index: 0 (the finest units) or 1.
  void SetLevel(std::int32_t level);
  std::int32_t GetLevel() const { return level_; }
  bool IsLevelGiven() const { return levelGiven_; }
  void SetCancelCallback(CancelCallback callback, std::int32_t user, std::int32_t second);

  // Runs the query element over the state's resource; `options`, when given,
  // takes the place of the query's own. True when the searcher finished the
  // query (also when a cancel cut it short); false without a state, query or
  // stock index, or for a query that does not parse, and then the
  // collections stay open.
  bool Search(const XmlDom::XmlElement* query, const SearchUtil::CQueryOptions* options);

  // The collections of the last Search; the caller takes them over (null
  // once taken, or before a search).
  std::unique_ptr<ResourceResults> TakeResults();
  std::unique_ptr<TermListResourceData> TakeTermList();

  // Of the current search.
  std::int32_t ResultsCounted() const { return resultsCounted_; }
  std::int32_t HitsCounted() const { return hitsCounted_; }

 protected:
  // The level choice, asked for indexes of format version 1 only.
  bool OnVersionOneOptions(std::uint16_t& level, SearchUtil::CIndexManager& manager) override;
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override;
  // One term of a term-list query.
  bool OnHit(const unicode::ustring& text, std::uint32_t type) override;
  bool IsCancelled() override;

 private:
  bool OnLevelMappedResult(const SearchUtil::CQueryResult& result, std::int32_t score);
  // The id text of the query's leaf that made a hit; empty when unknown.
  std::string TermIdOf(std::uint32_t termNumber) const;

  std::int32_t level_ = 0;
  bool levelGiven_ = false;
  CancelCallback cancel_ = nullptr;
  std::int32_t cancelUser_ = 0;
  std::int32_t cancelSecond_ = 0;
  std::int32_t resultsCounted_ = 0;
  std::int32_t hitsCounted_ = 0;
  CKardoSearchState* state_ = nullptr;
  std::unique_ptr<SearchUtil::CLevelMapSequence> levelOneSequence_;
  std::unique_ptr<SearchUtil::CLevelMapSequence> levelTwoSequence_;
  std::unique_ptr<ResourceResults> results_;
  std::unique_ptr<TermListResourceData> termList_;
};

}  // namespace KardoRes

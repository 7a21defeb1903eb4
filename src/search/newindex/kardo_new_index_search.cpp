/*
 * Runs a query over a resource's stock index and turns the searcher's callbacks into a result list
 * and a term list. Search checks its input, makes new lists and passes the request to CSearcher;
 * the lists are finished after a successful run. Results of a version 1 index with a level in
 * force are first mapped to an article, all others are recorded from the numbers they carry. Both
 * paths apply the state's constraints and take the title from the first hit that passes. The
 * callbacks use the lists without a null test, so they depend on Search having made them.
 */
#include "search/newindex/kardo_new_index_search.h"

#include "core/log/assertion.h"
#include "core/xml/xml_dom.h"
#include "refs/ref/ref.h"
#include "search/results/resource_results.h"
#include "search/results/term_list_results.h"
#include "search/state/kardo_search_state.h"
#include "search/state/search_state_resource.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/index_manager.h"
#include "searchindex/level_map.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_node.h"
#include "searchindex/query/query_result.h"

namespace KardoRes {
namespace {

// A check that reports and lets the search go on to its own answer.
void Check(bool condition, const char* expression, int line) {
  // The line comes in as an argument because __LINE__ in here would name this function and not the
  // failed check.
  if (condition) return;
  AssertionInfo info(expression, __FILE__, line);
  ReportAssertion(info);
}

SearchUtil::CArticleOffsetRange Place(std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
  return SearchUtil::CArticleOffsetRange(article, offset, length);
}

}  // namespace

CKardoNewIndexSearch::CKardoNewIndexSearch() = default;

CKardoNewIndexSearch::~CKardoNewIndexSearch() = default;

void CKardoNewIndexSearch::SetLevel(std::int32_t level) {
  level_ = level;
  // The flag is kept apart because 0 is a valid level and cannot stand for "none given".
  levelGiven_ = true;
}

void CKardoNewIndexSearch::SetCancelCallback(CancelCallback callback, std::int32_t user, std::int32_t second) {
  cancel_ = callback;
  cancelUser_ = user;
  cancelSecond_ = second;
}

bool CKardoNewIndexSearch::Search(const XmlDom::XmlElement* query, const SearchUtil::CQueryOptions* options) {
  ISearchStateResource* resource = state_ != nullptr ? state_->GetResource() : nullptr;
  Check(state_ != nullptr, "m_pState", __LINE__);
  Check(query != nullptr && !query->IsNull(), "ipQuery", __LINE__);
  Check(resource != nullptr && resource->HasStockIndexStream(), "m_pState->GetResource()->HasStockIndexStream()",
        __LINE__);
  SearchUtil::CIndexManager* index = resource != nullptr ? resource->GetStockIndex() : nullptr;
  // The checks above report and go on; this test is what stops the search. It covers a null state
  // too, which yields no resource and so no index, and state_ can be used from here on.
  if (query == nullptr || query->IsNull() || index == nullptr || !resource->HasStockIndexStream()) return false;

  // Lists not taken since the last search are dropped here. If the search fails, the new ones stay
  // in place without Finish having been called.
  results_ = std::make_unique<ResourceResults>(state_->GetIdentifier());
  termList_ = std::make_unique<TermListResourceData>(state_->GetIdentifier().c_str());
  resultsCounted_ = 0;
  hitsCounted_ = 0;

  // The request holds a pointer to this local element, so it has to live until the search has
  // returned.
  const XmlDom::XmlElement metadata = resource->GetSearchMetadata();
  SearchUtil::CSearchRequest request;
  request.manager = index;
  request.query = query;
  request.options = options;
  request.auxiliary = metadata.IsNull() ? nullptr : &metadata;
  if (!SearchUtil::CSearcher::Search(request)) return false;
  results_->Finish();
  termList_->Finish();
  return true;
}

// Ownership passes to the caller; a second call gives null until Search has made a new list.
std::unique_ptr<ResourceResults> CKardoNewIndexSearch::TakeResults() { return std::move(results_); }

std::unique_ptr<TermListResourceData> CKardoNewIndexSearch::TakeTermList() { return std::move(termList_); }

// Settles the level of a version 1 search. A given level within range is kept if the index has
// several levels. With fewer than two levels the given one is dropped, which sends results down
// the unmapped path. Otherwise level 1 is used: with 3 levels, both no given level and a given 5
// end at 1.
bool CKardoNewIndexSearch::OnVersionOneOptions(std::uint16_t& level, SearchUtil::CIndexManager& manager) {
  const std::int32_t levels = manager.LevelCount();
  if (levelGiven_ && level_ >= 0 && level_ < levels && levels > 1) {
    level = static_cast<std::uint16_t>(level_);
    // OnLevelMappedResult reads these at level 0: the first sequence gives the article and offset,
    // the second the verse for the title.
    levelOneSequence_ = manager.NewLevelMapSequence(0, 1);
    levelTwoSequence_ = manager.NewLevelMapSequence(0, 2);
    return true;
  }
  if (levels < 2) {
    levelGiven_ = false;
    level_ = level;
    return false;
  }
  levelGiven_ = true;
  level = 1;
  level_ = 1;
  return true;
}

bool CKardoNewIndexSearch::OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) {
  // Both counts are taken before the constraints are applied, so they include results and hits
  // that are later left out. Mapped results are counted here too and not again in their own
  // method.
  ++resultsCounted_;
  hitsCounted_ += static_cast<std::int32_t>(result.hits.size());
  const std::uint16_t version = Manager()->Version();
  if (levelGiven_ && version == 1) return OnLevelMappedResult(result, score);

  // A version 1 result names a document and has no offset of its own, so its place starts at 0.
  const std::uint32_t article = version == 1 ? result.document : result.unit;
  const std::uint32_t offset = version == 1 ? 0 : result.offset;
  // A place outside the range leaves no entry behind.
  const bool byDocument = state_->AppliesToResults();
  if (byDocument && !state_->PassesConstraints(Place(article, offset, 0))) return true;
  SearchResult& found = CKardoSearchState::GetResult(*results_, article, offset);
  found.score = static_cast<std::uint16_t>(score);

  bool titled = false;
  // Takes a hit twice over: relative to the result for AddHit, and as an absolute place for the
  // constraints and the title. The title is rendered once, at the first hit that passes.
  const auto record = [&](std::uint32_t relativeArticle, std::uint32_t relativeOffset, std::uint32_t length,
                          const std::string& termId, const SearchUtil::CArticleOffsetRange& place) {
    if (!byDocument && !state_->PassesConstraints(place)) return;
    found.AddHit(relativeArticle, relativeOffset, length, termId);
    if (!titled) {
      state_->RenderPositionAsTitle(static_cast<std::int32_t>(place.StartArticle()),
                                    static_cast<std::int32_t>(place.StartOffset()), found);
      titled = true;
    }
  };
  // A match of the whole document has no hits to list, so one of length 0 without a term id stands
  // at the start and still brings a title.
  if (result.hits.empty() && result.documentLevel) {
    record(0, 0, 0, std::string(), Place(article, offset, 0));
    return true;
  }
  for (const SearchUtil::CQueryHit& hit : result.hits) {
    // From version 2 on a hit carries its own unit and may lie in a later article than the result;
    // in version 1 all hits share the result's article.
    const std::uint32_t hitArticle = version >= 2 ? hit.unit : article;
    const std::uint32_t relativeArticle = hitArticle - article;
    // With the result at offset 100, a hit at 130 in the same article becomes 30. A hit at 80
    // stays 80, because the unsigned subtraction would wrap, and in another article the position
    // is kept as it counts from that article's start.
    const std::uint32_t relativeOffset =
        relativeArticle != 0 || hit.position < offset ? hit.position : hit.position - offset;
    record(relativeArticle, relativeOffset, hit.length, TermIdOf(hit.termNumber),
           Place(hitArticle, hit.position, hit.length));
  }
  return true;
}

bool CKardoNewIndexSearch::OnLevelMappedResult(const SearchUtil::CQueryResult& result, std::int32_t score) {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  // At level 0 the document number is mapped to an article and an offset in it; at level 1 it is
  // the article number itself.
  if (level_ == 0 && levelOneSequence_ != nullptr) {
    const SearchUtil::ILevelMap::Mapped mapped = levelOneSequence_->MapUnit(result.document);
    article = mapped.unit;
    offset = mapped.offset;
  } else if (level_ == 1) {
    article = result.document;
  }
  const bool byDocument = state_->AppliesToResults();
  if (byDocument && !state_->PassesConstraints(Place(article, offset, 0))) return true;
  SearchResult& found = CKardoSearchState::GetResult(*results_, article, offset);
  found.score = static_cast<std::uint16_t>(score);

  bool titled = false;
  const auto record = [&](std::uint32_t hitOffset, std::uint32_t length, const std::string& termId) {
    // Hit positions count from the mapped offset: with offset 200 and a hit at 15 the constraints
    // see 215, while 15 is stored in the result.
    const SearchUtil::CArticleOffsetRange place = Place(article, offset + hitOffset, length);
    if (!byDocument && !state_->PassesConstraints(place)) return;
    found.AddHit(0, hitOffset, length, termId);
    if (titled) return;
    titled = true;
    // The low 16 bits of the mapped unit are the verse, and 0 means there is none, so the title is
    // rendered from the position instead. titled is already set, so the mapping is done at most
    // once per result.
    const std::uint32_t verse =
        level_ == 0 && levelTwoSequence_ != nullptr ? levelTwoSequence_->MapUnit(result.document).unit & 0xFFFF : 0;
    if (verse != 0) {
      state_->SetReferenceTitle(refs::CRef(verse), found);
    } else {
      state_->RenderPositionAsTitle2(static_cast<std::int32_t>(article),
                                     static_cast<std::int32_t>(place.StartOffset()), found);
    }
  };
  // As in OnResult, a match of the whole document is recorded as one empty hit at its start.
  if (result.hits.empty() && result.documentLevel) {
    record(0, 0, std::string());
    return true;
  }
  for (const SearchUtil::CQueryHit& hit : result.hits) record(hit.position, hit.length, TermIdOf(hit.termNumber));
  return true;
}

bool CKardoNewIndexSearch::OnHit(const unicode::ustring& text, std::uint32_t type) {
  // Empty texts are skipped, and the answer is true either way.
  if (!text.empty()) termList_->AddTerm(text, static_cast<std::int32_t>(type));
  return true;
}

bool CKardoNewIndexSearch::IsCancelled() {
  // The caller's callback is asked first, with its two values passed back unchanged. Without one,
  // or when it says no, the searcher's own answer counts.
  if (cancel_ != nullptr && cancel_(cancelUser_, cancelSecond_)) return true;
  return SearchUtil::CSearcher::IsCancelled();
}

std::string CKardoNewIndexSearch::TermIdOf(std::uint32_t termNumber) const {
  // A missing query or an unknown term number gives an empty id, and the hit is still recorded.
  const SearchUtil::CQueryNode* node = Query() != nullptr ? Query()->TermByNumber(termNumber) : nullptr;
  return node != nullptr ? node->GetId(true) : std::string();
}

}  // namespace KardoRes

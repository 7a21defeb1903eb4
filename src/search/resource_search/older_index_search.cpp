/*
 * Searches one opened resource at a time on behalf of a whole run and fills at most one of the two
 * out records. The first Search calls Prepare, which reads the run's options and query; later
 * calls reuse the collected terms and the parsed text query. A typed text query takes precedence
 * over term lists.
 */
#include "search/resource_search/older_index_search.h"

#include "layout/title/title.h"
#include "search/results/resource_results.h"
#include "search/results/term_list_results.h"
#include "search/state/kardo_search_state.h"
#include "search/terms/brenk_term_searcher.h"
#include "search/textquery/text_query_search.h"

namespace KardoRes {

COlderIndexSearch::COlderIndexSearch() = default;
COlderIndexSearch::~COlderIndexSearch() = default;

void COlderIndexSearch::Prepare(const ResourceSearchRun& run) {
  prepared_ = true;
  // Without the term-list option termListMode_ stays false, so Search passes over termLists_.
  if (run.options == nullptr || !run.options->Test(ResourceSearchOptions::kTermList)) return;
  if (!run.query.IsNull()) termLists_.Collect(run.query);
  termListMode_ = true;
}

bool COlderIndexSearch::Search(CKardoSearchState& state, const ResourceSearchRun& run,
                               std::unique_ptr<ResourceResults>& results,
                               std::unique_ptr<TermListResourceData>& terms) {
  if (!prepared_) Prepare(run);
  if (run.options == nullptr) return true;
  const unicode::ustring& text = run.options->textQuery;
  if (!text.empty()) {
    results = std::make_unique<ResourceResults>(state.GetIdentifier());
    // Parsed once, so the text and flags seen at the first resource hold for the rest of the run.
    if (textQuery_ == nullptr) {
      textQuery_ = std::make_unique<CTextQuerySearch>();
      textQuery_->SetFlags(run.options->textQueryFlags);
      textQuery_->SetQuery(text.c_str(), static_cast<std::int32_t>(text.size()));
    }
    // An unparsed query or a resource without a title still leaves the caller a record, with no
    // results in it.
    if (textQuery_->IsParsed() && state.GetTitle() != nullptr) textQuery_->Search(state.GetTitle(), state, *results);
    return true;
  }
  if (termListMode_ && termLists_.HasTerms()) {
    terms = std::make_unique<TermListResourceData>(state.GetIdentifier().c_str());
    RunTopicTermSearcher(state.GetTitle(), termLists_.topicTerms, *terms);
    RunWordTermSearchers(state.GetTitle(), termLists_.textTerms, *terms);
    terms->Finish();
  }
  return true;
}

}  // namespace KardoRes

#include "search/resource_search/older_index_search.h"

#include "search/results/resource_results.h"
#include "search/results/term_list_results.h"
#include "search/state/kardo_search_state.h"

namespace KardoRes {

COlderIndexSearch::COlderIndexSearch() = default;
COlderIndexSearch::~COlderIndexSearch() = default;

void COlderIndexSearch::Prepare(const ResourceSearchRun& run) {
  prepared_ = true;
  if (run.options == nullptr || !run.options->Test(ResourceSearchOptions::kTermList)) return;
  if (!run.query.IsNull()) termLists_.Collect(run.query);
  termListMode_ = true;
}

bool COlderIndexSearch::Search(CKardoSearchState& state, const ResourceSearchRun& run,
                               std::unique_ptr<ResourceResults>& results,
                               std::unique_ptr<TermListResourceData>& terms) {
  if (!prepared_) Prepare(run);
  if (run.options == nullptr) return true;
  if (!run.options->textQuery.empty()) {
    results = std::make_unique<ResourceResults>(state.GetIdentifier());
    return true;
  }
  if (termListMode_ && termLists_.HasTerms()) {
    terms = std::make_unique<TermListResourceData>(state.GetIdentifier().c_str());
    terms->Finish();
  }
  return true;
}

}  // namespace KardoRes

// How the worker searches a resource without a search index: the typed
// text query through the title search, or, for term lists, the query's
// terms through the term searchers of the older indexes. One per run: the
// parsed text query and the collected term lists serve every such resource
// of the run.
#pragma once

#include <memory>

#include "search/options/resource_search_options.h"
#include "search/resource_search/resource_search_steps.h"

namespace KardoRes {

class CTextQuerySearch;

class COlderIndexSearch {
 public:
  COlderIndexSearch();
  ~COlderIndexSearch();
  COlderIndexSearch(const COlderIndexSearch&) = delete;
  COlderIndexSearch& operator=(const COlderIndexSearch&) = delete;

  // Always true: what it found (perhaps nothing) is in the out records.
  bool Search(CKardoSearchState& state, const ResourceSearchRun& run, std::unique_ptr<ResourceResults>& results,
              std::unique_ptr<TermListResourceData>& terms);
  // Set once a resource of the run asked for term lists.
  bool TermListMode() const { return termListMode_; }

 private:
  void Prepare(const ResourceSearchRun& run);

  bool prepared_ = false;
  bool termListMode_ = false;
  QueryTermLists termLists_;
  // Parsed on the first resource that needs it.
  std::unique_ptr<CTextQuerySearch> textQuery_;
};

}  // namespace KardoRes

// "LibraryTools.QelSearchResultsReferenceGrid": a finished search regrouped
// by reference, over ReferenceGridTable, with its script twin.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/search_results_grids.h"
#include "tools/grids/reference_grid.h"

namespace LibraryTools {

// Both interfaces read one table, so a search processed through either can be read through the
// other. A new ProcessResults call replaces the references collected before.
class CQelSearchResultsReferenceGrid final
    : public Component<CQelSearchResultsReferenceGrid, DIQelSearchResultsReferenceGrid,
                       IQelSearchResultsReferenceGrid> {
 public:
  // Read-only, unlike a call through the interfaces: C++ code can inspect entries without copies
  // but cannot start or stop processing with it.
  const ReferenceGridTable& Table() const noexcept { return table_; }

  // IQelSearchResultsReferenceGrid
  HRESULT ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* dataType,
                         IQelStrings* filter, std::int32_t timeout) override;
  // Not supported; answers E_NOTPROVIDED in both forms.
  HRESULT ContinueProcessing(std::int32_t timeout) override;
  HRESULT Stop() override;
  HRESULT GetResourceIDs(std::uint32_t* count, char16_t*** resourceIds) override;
  HRESULT GetReferences(std::uint32_t* count, char16_t*** references) override;
  // Indexes count from 0 in the lists of GetReferences and GetResourceIDs. A successful call may
  // still give no text when that resource has no result there.
  HRESULT GetReferenceArticle(std::uint32_t reference, std::uint32_t resource, char16_t** article) override;
  HRESULT GetReferenceArticleHits(std::uint32_t reference, std::uint32_t resource, std::uint32_t* count,
                                  char16_t*** hits) override;

  // DIQelSearchResultsReferenceGrid (Stop is shared)
  HRESULT ProcessResults(IUnknown* results, IUnknown* dataTypeManager, const char16_t* dataType, IUnknown* filter,
                         std::int32_t timeout, bool* done) override;
  HRESULT ContinueProcessing(std::int32_t timeout, bool* done) override;
  HRESULT GetResourceIDs(DIQelStrings** resourceIds) override;
  HRESULT GetReferences(DIQelStrings** references) override;
  HRESULT GetReferenceArticle(std::int32_t reference, std::int32_t resource, char16_t** article) override;
  HRESULT GetReferenceArticleHits(std::int32_t reference, std::int32_t resource, DIQelStrings** hits) override;

 private:
  // Holds the collected entries, which outlast Stop.
  ReferenceGridTable table_;
};

}  // namespace LibraryTools

#include "search/reporter/search_results_reporter.h"

#include "search/reporter/search_results_context.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace KardoRes {

CKardoSearchResultsReporter::CKardoSearchResultsReporter(SearchResults* results, TermListResults* terms,
                                                         bool termListMode)
    : termListMode_(termListMode), results_(results), terms_(terms) {}

CKardoSearchResultsReporter::~CKardoSearchResultsReporter() = default;

void CKardoSearchResultsReporter::Bind(ISearchResultsContext* context) {
  DropResource();
  context_ = context;
  parseRender_ = nullptr;
  parseRenderAsked_ = false;
}

void CKardoSearchResultsReporter::DropResource() {
  resource_ = nullptr;
  currentId_.clear();
  state_.SetResource(nullptr);
}

HRESULT CKardoSearchResultsReporter::FillRequest(XmlDom::XmlElement /*request*/) { return S_OK; }

void CKardoSearchResultsReporter::ListResultResources(std::uint32_t* /*count*/, char16_t*** /*identifiers*/) const {}

void CKardoSearchResultsReporter::GetResourceCounts(const unicode::ustring& identifier, std::uint32_t* resultCount,
                                                    std::uint32_t* hitCount) const {
  ResourceResults* record = results_ != nullptr ? results_->Find(identifier) : nullptr;
  if (record == nullptr) return;
  if (resultCount != nullptr) *resultCount = record->GetResultCount();
  if (hitCount != nullptr) *hitCount = record->GetHitCount();
}

void CKardoSearchResultsReporter::GetResultData(const unicode::ustring& /*identifier*/, std::uint32_t /*nameCount*/,
                                                const char16_t* const* /*names*/, std::uint32_t /*first*/,
                                                std::uint32_t /*resultCount*/, char16_t** /*values*/) {}

}  // namespace KardoRes

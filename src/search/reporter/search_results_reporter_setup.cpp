// The reporter's set-up and lookups: a new round bound to a search, the
// n-th result across resources, and the search's driver and its
// parse-render service.
#include "core/com/check.h"
#include "search/reporter/search_results_context.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace KardoRes {
namespace {

// The entry of `list` holding result `number` when the entries' sizes are
// laid end to end, with the result's index inside it; null past the total.
// Sizes are summed in 64 bits, so many entries cannot wrap the total.
template <class List, class SizeOf>
auto FindInList(const List* list, std::uint32_t number, SizeOf sizeOf, std::uint32_t& entryIndex,
                std::uint32_t& indexInEntry) -> decltype(list->At(0)) {
  const std::uint32_t count = list != nullptr ? list->Count() : 0;
  std::uint64_t before = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* entry = list->At(i);
    const std::uint32_t size = entry != nullptr ? sizeOf(*entry) : 0;
    if (number < before + size) {
      entryIndex = i;
      indexInEntry = static_cast<std::uint32_t>(number - before);
      return entry;
    }
    before += size;
  }
  return nullptr;
}

}  // namespace

void CKardoSearchResultsReporter::Reset(ISearchResultsContext* context) { Bind(context); }

bool CKardoSearchResultsReporter::FindResult(std::uint32_t number, std::uint32_t* resourceIndex,
                                             std::uint32_t* indexInResource, ResourceResults** record,
                                             TermListResourceData** terms) const {
  if (resourceIndex == nullptr || indexInResource == nullptr || record == nullptr || terms == nullptr) return false;
  *resourceIndex = 0;
  *indexInResource = 0;
  *record = nullptr;
  *terms = nullptr;
  if (termListMode_) {
    *terms = FindInList(terms_, number, [](const TermListResourceData& data) { return data.TermCount(); },
                        *resourceIndex, *indexInResource);
    return *terms != nullptr;
  }
  *record = FindInList(results_, number, [](const ResourceResults& results) { return results.GetResultCount(); },
                       *resourceIndex, *indexInResource);
  return *record != nullptr;
}

IUnknown* CKardoSearchResultsReporter::GetDriver() const {
  IUnknown* driver = context_ != nullptr ? context_->GetResourceDriver() : nullptr;
  if (driver == nullptr) ThrowResult(E_POINTER);
  return driver;
}

IQelDataTypeParseRender* CKardoSearchResultsReporter::GetDataTypeInterface() { return ParseRenderService(); }

}  // namespace KardoRes

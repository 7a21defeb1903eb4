/*
 * Answers the search-result interfaces from rows held in memory. Find looks a resource up by id
 * for the per-resource calls, and CountHits turns a result's hits field into the number both count
 * methods add up. GetResultData logs its request before it decides whether to fail, so refused
 * calls are recorded too.
 */
#include "support/search_results_double.h"

#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"

namespace vestamar::test {

// The reference points into a vector, so a later Add may move the resources and leave it dangling;
// finish with it first.
SearchResultsResource& SearchResultsDouble::Add(std::u16string id, std::vector<ResultFields> results) {
  resources.push_back({std::move(id), std::move(results)});
  return resources.back();
}

// Counts runs of characters between tabs, so empty tokens add nothing: "a\t\tb" gives 2, and a
// result without the field gives 0.
std::uint32_t CountHits(const ResultFields& result) {
  const auto hits = result.find(u"hits");
  if (hits == result.end()) return 0;
  std::uint32_t count = 0;
  bool inToken = false;
  for (const char16_t unit : hits->second) {
    if (unit == u'\t') {
      inToken = false;
    } else if (!inToken) {
      inToken = true;
      ++count;
    }
  }
  return count;
}

// With duplicate ids the first resource added wins. The pointer holds only until the vector
// changes.
const SearchResultsResource* SearchResultsDouble::Find(const char16_t* id) const {
  for (const auto& resource : resources) {
    if (resource.id == WideStrView(id)) return &resource;
  }
  return nullptr;
}

HRESULT SearchResultsDouble::GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) {
  *resultCount = 0;
  *hitCount = 0;
  for (const auto& resource : resources) {
    *resultCount += static_cast<std::uint32_t>(resource.results.size());
    for (const auto& result : resource.results) *hitCount += CountHits(result);
  }
  return S_OK;
}

HRESULT SearchResultsDouble::GetResultResources(std::uint32_t* count, char16_t*** resourceIds) {
  *count = 0;
  *resourceIds = nullptr;
  // Both outputs are already cleared here, so a failure or an empty search leaves a count of 0 and
  // a null array.
  if (failResources) return E_FAIL;
  if (resources.empty()) return S_OK;
  // The double keeps neither the array nor the strings in it; both pass to the caller.
  auto* ids = new char16_t*[resources.size()];
  for (std::size_t i = 0; i < resources.size(); ++i) ids[i] = WideStrDup(resources[i].id.c_str());
  *count = static_cast<std::uint32_t>(resources.size());
  *resourceIds = ids;
  return S_OK;
}

HRESULT SearchResultsDouble::GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount,
                                               std::uint32_t* hitCount) {
  *resultCount = 0;
  *hitCount = 0;
  const SearchResultsResource* resource = Find(resourceId);
  // An unknown id counts as zero results with S_OK, whereas GetResultData answers it with
  // E_INVALIDARG.
  if (resource == nullptr) return S_OK;
  *resultCount = static_cast<std::uint32_t>(resource->results.size());
  for (const auto& result : resource->results) *hitCount += CountHits(result);
  return S_OK;
}

HRESULT SearchResultsDouble::GetResultData(const char16_t* resourceId, std::uint32_t nameCount,
                                           const char16_t* const* names, std::uint32_t first, std::uint32_t count,
                                           char16_t** values, std::uint32_t) {
  ResultDataRequest request{std::u16string(WideStrView(resourceId)), {}, first, count};
  for (std::uint32_t n = 0; n < nameCount; ++n) request.names.emplace_back(WideStrView(names[n]));
  requests.push_back(request);
  // With dataCallsBeforeFailing 2 and failDataCalls 1, the first two calls pass, the third returns
  // E_FAIL and the fourth passes again.
  if (dataCallsBeforeFailing > 0) {
    --dataCallsBeforeFailing;
  } else if (failDataCalls > 0) {
    --failDataCalls;
    return E_FAIL;
  }
  const SearchResultsResource* resource = Find(resourceId);
  if (resource == nullptr) return E_INVALIDARG;
  // Stops at the last result: a request for 10 from index 3 of 5 results fills two rows. Slots of
  // missing rows or fields are not written, so they are null only if the caller cleared the array.
  for (std::uint32_t r = 0; r < count && first + r < resource->results.size(); ++r) {
    const ResultFields& result = resource->results[first + r];
    for (std::uint32_t n = 0; n < nameCount; ++n) {
      const auto field = result.find(request.names[n]);
      // The values lie row after row: with three names, name 1 of the second result goes to slot 1
      // * 3 + 1 = 4.
      if (field != result.end()) values[r * nameCount + n] = WideStrDup(field->second.c_str());
    }
  }
  return S_OK;
}

HRESULT SearchResultsDouble::GetLibrarian(InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (failProvider) return E_FAIL;
  // Reports success without touching *out, so the caller must have set it beforehand.
  if (librarian == nullptr) return S_OK;
  return librarian->QueryInterface(iid, out);
}

}  // namespace vestamar::test

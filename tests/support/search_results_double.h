// A finished search's results over fixed rows, for tests of what reads them
// (the search-results grids): resources in order, each with its results'
// fields by name; records every data request and can be made to fail. It
// lends a librarian given by the test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/search.h"

namespace vestamar::test {

// One result: its fields by name ("article", "hits", "term-ids",
// "reference", "reference:<type>"). A field it lacks is left null.
using ResultFields = std::map<std::u16string, std::u16string>;

struct SearchResultsResource {
  std::u16string id;
  std::vector<ResultFields> results;
};

struct ResultDataRequest {
  std::u16string resource;
  std::vector<std::u16string> names;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

class SearchResultsDouble final
    : public Component<SearchResultsDouble, IQelResourceSearchResults, IQelResourceSearchResultsEx,
                       IQelLibrarianProvider> {
 public:
  std::vector<SearchResultsResource> resources;
  IUnknown* librarian = nullptr;  // not owned; null: the provider hands out nothing
  std::vector<ResultDataRequest> requests;
  // Fails GetResultData (E_FAIL) while `failDataCalls` is above 0, counting
  // it down once the first `dataCallsBeforeFailing` calls have passed.
  int dataCallsBeforeFailing = 0;
  int failDataCalls = 0;
  bool failResources = false;  // GetResultResources fails
  bool failProvider = false;   // GetLibrarian fails

  // Adds a resource whose results have the fields given, in order.
  SearchResultsResource& Add(std::u16string id, std::vector<ResultFields> results = {});

  // IQelResourceSearchResults
  HRESULT GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResults(XmlDom::XmlElement*) override { return E_NOTIMPL; }
  // IQelResourceSearchResultsEx
  HRESULT GetResultResources(std::uint32_t* count, char16_t*** resourceIds) override;
  HRESULT GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResultData(const char16_t* resourceId, std::uint32_t nameCount, const char16_t* const* names,
                        std::uint32_t first, std::uint32_t count, char16_t** values, std::uint32_t reserved) override;
  // IQelLibrarianProvider
  HRESULT GetLibrarian(InterfaceId iid, void** out) override;

 private:
  const SearchResultsResource* Find(const char16_t* id) const;
};

// The hits of a result (tokens joined by tabs).
std::uint32_t CountHits(const ResultFields& result);

}  // namespace vestamar::test

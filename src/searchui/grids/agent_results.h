// A search agent's results as the library tools' grids read them: the
// resources, their result counts and their result data come from the agent
// (getResultResources, getResourceResultCount, getResultData), and resources
// are opened through the librarian it lends. Main thread only; the agent and
// the librarian outlive it.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/search.h"

namespace searchui {

class SearchAgent;

class AgentSearchResults final : public Component<AgentSearchResults, IQelResourceSearchResults,
                                                  IQelResourceSearchResultsEx, IQelLibrarianProvider> {
 public:
  // `librarian` null: the library's shared one.
  AgentSearchResults(SearchAgent& agent, IQelLibrarian* librarian);

  // IQelResourceSearchResults
  HRESULT GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResults(XmlDom::XmlElement*) override { return E_NOTIMPL; }
  // IQelResourceSearchResultsEx: what the agent answers throws through.
  HRESULT GetResultResources(std::uint32_t* count, char16_t*** resourceIds) override;
  HRESULT GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResultData(const char16_t* resourceId, std::uint32_t nameCount, const char16_t* const* names,
                        std::uint32_t first, std::uint32_t count, char16_t** values, std::uint32_t reserved) override;
  // IQelLibrarianProvider
  HRESULT GetLibrarian(InterfaceId iid, void** librarian) override;

 private:
  SearchAgent& agent_;
  IQelLibrarian* librarian_;
};

}  // namespace searchui

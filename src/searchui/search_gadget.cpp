/*
 * Turns a search text and a list of resource IDs into a running search, by building the query
 * document from both and handing it to the search agent of a results window.
 */
#include "searchui/search_gadget.h"

#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "searchui/agent/search_agent.h"
#include "searchui/query_document_builder.h"

namespace searchui {

void VSearchGadget::addSearchTargets(const std::vector<std::string>& resourceIDs) {
  searchTargets_.insert(searchTargets_.end(), resourceIDs.begin(), resourceIDs.end());
}

void VSearchGadget::start() {
  if (searchString_.empty()) return;
  // The window is fetched before the text is translated, so a text that yields no query may
  // already have opened or reloaded one.
  reports::SearchResultsWindow* window = reports::ResultsWindowForNewSearch(finder_);
  if (window == nullptr) return;
  const XmlDom::XmlElement query = BuildBasicSearchQuery(searchString_, searchTargets_);
  SearchAgent* agent = window->searchAgent();
  if (query.IsNull() || agent == nullptr) return;
  agent->setQuery(query);
  agent->startSearch();
}

bool VSearchWindows::searchResources(const std::string& text, const std::vector<std::string>& resourceIDs) {
  VSearchGadget gadget(reports::ProgramResultsWindowFinder());
  gadget.addSearchTargets(resourceIDs);
  gadget.setSearchString(text);
  gadget.start();
  // True even when start() returned early and no search runs.
  return true;
}

}  // namespace searchui

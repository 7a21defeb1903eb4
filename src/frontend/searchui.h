// The search and library windows as their neighbours reach them: the search
// dialogs (basic, Bible, morphological), the search gadget, the front end's
// search agent (`VSearchAgent`) and the search results report, the reference
// and topic browsers, My Library, collections (`VCollections`) and the
// results grids pages create.
//
// What belongs here is only what the shell, the resource window, the page
// bridge and the reports call; the windows' own working stays in
// src/searchui/.
#pragma once

#include <cstdint>
#include <string>

#include "core/xml/xml_dom.h"

namespace searchui {

// The four strings of one title, subject or author of a resource: the
// metadata element's name, and the texts to show, to sort by and to filter on.
struct VResourceNormalizedStrings {
  std::string keyString;
  std::string displayString;
  std::string sortString;
  std::string filterString;

  bool operator==(const VResourceNormalizedStrings&) const = default;
};

// A search window's agent (`VSearchAgent`) as resource windows read it.
class SearchAgent {
 public:
  virtual ~SearchAgent() = default;
  virtual std::int64_t totalResultCount() const = 0;
  // The results in the shape of `templateRoot` (a "qel-search-results"
  // element): "results" elements with result "article" and hit "pos" and
  // "term-id" attributes. Null when there is nothing to give.
  virtual XmlDom::XmlElement results(const XmlDom::XmlElement& templateRoot) = 0;
  // The term's colour: "#" and six hexadecimal digits, red first.
  virtual std::string getTermColor(const std::string& termID) = 0;
};

// What a search window of the application delegate's list of search
// controllers also is.
class SearchController {
 public:
  virtual ~SearchController() = default;
  // Null while the window has no agent.
  virtual SearchAgent* searchAgent() = 0;
};

// The search and library windows' entry point, registered by the program
// (frontend/registry.h).
class SearchWindows {
 public:
  virtual ~SearchWindows() = default;
};

}  // namespace searchui

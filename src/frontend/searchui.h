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

#include <string>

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

// The search and library windows' entry point, registered by the program
// (frontend/registry.h).
class SearchWindows {
 public:
  virtual ~SearchWindows() = default;
};

}  // namespace searchui

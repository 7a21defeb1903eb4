// The verbs a context menu offers for a reference, chosen from WordLink's
// data type: the reading window's and the report windows' menus list the same.
#pragma once

#include <vector>

#include "frontend/bridge.h"

namespace bridge {

// The user's order first (disabled ones too), then the enabled verbs of the
// default order, each name once, at most eight without and eight with a
// resource.
struct ChosenVerbs {
  std::vector<WordLinkVerb> generic;
  std::vector<WordLinkVerb> resource;
};
ChosenVerbs ChooseVerbs(const WordLinkDataType& type);

}  // namespace bridge

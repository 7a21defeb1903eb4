/*
 * Merges the promoted and the default verbs of a type into two capped lists; both passes share one
 * set of names, so a name cannot turn up in both lists.
 */
#include "frontend/wordlink_verbs.h"

#include <cstddef>
#include <set>
#include <string>

namespace bridge {

namespace {
constexpr std::size_t kVerbsPerGroup = 8;
}

ChosenVerbs ChooseVerbs(const WordLinkDataType& type) {
  ChosenVerbs chosen;
  std::set<std::string> taken;
  auto groupOf = [&](const WordLinkVerb& verb) -> std::vector<WordLinkVerb>& {
    return verb.resourceID ? chosen.resource : chosen.generic;
  };
  for (const WordLinkVerb& verb : type.userPromotedVerbs) {
    // The name is taken before the group's room is checked, so a promoted verb dropped from a full
    // group still keeps its default namesake out.
    if (!taken.insert(verb.name).second) continue;
    std::vector<WordLinkVerb>& group = groupOf(verb);
    if (group.size() < kVerbsPerGroup) group.push_back(verb);
  }
  for (const bool withResource : {false, true}) {
    std::vector<WordLinkVerb>& group = withResource ? chosen.resource : chosen.generic;
    for (const WordLinkVerb& verb : type.defaultVerbs) {
      if (group.size() >= kVerbsPerGroup) break;
      if (verb.resourceID.has_value() != withResource || !verb.enabled || taken.count(verb.name) != 0) continue;
      taken.insert(verb.name);
      group.push_back(verb);
    }
  }
  return chosen;
}

}  // namespace bridge

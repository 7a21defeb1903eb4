// The resources the librarian keeps out of filtered queries: those the user
// hid (preferences "Librarian/HiddenResources", key "ResourceIDs") and, among
// the resources a related-resources file declares to be one work, every copy
// the catalogue holds but one. And the rewriting of a resource filter so
// that the hidden resources are left out, selected alone, or ignored.
//
// A related-resources file (category "DataFiles/RelatedResources", any root
// element name) holds groups:
//   <root>
//     <resources type="same"><resource guid="ID"/>...</resources>
//   </root>
// Only `resources` children of the root whose `type` is exactly "same"
// count; their `resource` children give the group's IDs in document order.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"

namespace Librarian {

inline constexpr char16_t kRelatedResourcesCategory[] = u"DataFiles/RelatedResources";

// The value "HideSame" of the key "RelatedResources": absent, empty or a
// non-zero decimal integer (an optional "-" and digits, read as far as they
// go) switches the group rule on; "0" or text without leading digits off.
bool HideSameSwitchesGroupsOn(std::optional<std::u16string_view> value);

// The groups of one related-resources document, their IDs one after the
// other.
struct RelatedResourceGroups {
  std::vector<std::u16string> ids;
  std::vector<std::uint32_t> sizes;  // one per group; they add up to ids.size()
};
RelatedResourceGroups ReadRelatedResourceGroups(const XmlDom::XmlElement& root);

// Applies the group rule to `hidden`. Within each group, looking only at IDs
// whose `available` flag is set: while no copy is chosen, an ID already
// hidden stays hidden; the first one not hidden is the chosen copy and stays
// visible; every later ID of the group is hidden, except repeats of the
// chosen one. `available` has one flag per ID of `groups`.
void HideRelatedCopies(const RelatedResourceGroups& groups, const std::vector<std::uint8_t>& available,
                       std::set<std::u16string>& hidden);

// What a filter's attribute "hidden" asks for, compared exactly: "any" all
// resources, "yes" only hidden ones, anything else (or no filter) only
// visible ones.
enum class HiddenMode { kAll, kHiddenOnly, kVisibleOnly };
HiddenMode HiddenModeOf(const XmlDom::XmlElement* filter);

// The filter text (UTF-8) that selects what `filter` asks for given the
// hidden IDs (ascending); none when there is no filter to apply. The
// caller's element is rewritten in place when hidden resources are added:
// its children move into a new `and` that also holds the hidden-resource
// test (`not` of an `or` of `resource` elements, or the `or` alone).
std::optional<std::string> HiddenResourceFilterText(XmlDom::XmlElement* filter,
                                                    const std::vector<std::u16string>& hidden);

}  // namespace Librarian

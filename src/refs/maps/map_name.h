// Map names are compared in full, ignoring case, the same in every locale.
#pragma once

#include <string_view>

namespace refs {

inline constexpr std::string_view kDefaultMapName = "Default";

// Below, equal to or above 0 as a is before, equal to or after b once both are
// case-folded (UTF-8 text; plain ASCII is folded without ICU).
int CompareMapNames(std::string_view a, std::string_view b);

// An empty name or "Default" in any case.
bool IsDefaultMapName(std::string_view name);

}  // namespace refs

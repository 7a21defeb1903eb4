// The text type that parsed codes store and take. Codes are edited as
// std::u16string inside this area; only this header knows the stored type.
#pragma once

#include <string>
#include <string_view>

namespace MorphUtil {

using MorphText = std::u16string;

inline std::u16string_view ViewOf(const MorphText& text) { return text; }
inline MorphText MakeText(std::u16string_view units) { return MorphText(units); }

}  // namespace MorphUtil

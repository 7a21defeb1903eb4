// The text type that parsed codes store and take, and the two conversions
// that the rest of this area needs: codes are read and edited as 16-bit
// views and std::u16string inside the area.
#pragma once

#include <string_view>

#include "core/unicode/ustring.h"

namespace MorphUtil {

using MorphText = unicode::ustring;

inline std::u16string_view ViewOf(const MorphText& text) { return {text.c_str(), text.size()}; }

inline MorphText MakeText(std::u16string_view units) {
  if (units.empty()) return MorphText();
  return MorphText(units.data(), units.data() + units.size());
}

}  // namespace MorphUtil

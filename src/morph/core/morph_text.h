// The text type that parsed codes store and take, and the conversion back
// from the 16-bit views in which the area reads and edits codes (a code's
// own view() gives the other direction).
#pragma once

#include <string_view>

#include "core/unicode/ustring.h"

namespace MorphUtil {

using MorphText = unicode::ustring;

inline MorphText MakeText(std::u16string_view units) {
  if (units.empty()) return MorphText();
  return MorphText(units.data(), units.data() + units.size());
}

}  // namespace MorphUtil

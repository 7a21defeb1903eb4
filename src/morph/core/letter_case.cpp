#include "morph/core/letter_case.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace MorphUtil {

char16_t UpperCaseUnit(char16_t unit) {
  // A lone surrogate half has no mapping of its own.
  if (U16_IS_SURROGATE(unit)) return unit;
  const UChar32 upper = u_toupper(static_cast<UChar32>(unit));
  // Keep the unit when its upper case lies outside the 16-bit plane.
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

void UpperCaseLetters(MorphElementList& list) {
  for (MorphElement& e : list.elements) {
    for (uint32_t i = 0; i < e.count; ++i) e.letters[i] = UpperCaseUnit(e.letters[i]);
  }
}

}  // namespace MorphUtil

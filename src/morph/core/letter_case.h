// Upper-casing of code letters by Unicode's simple case mapping, the same on
// every machine whatever the process locale.
#pragma once

#include "morph/core/morph_element.h"

namespace MorphUtil {

char16_t UpperCaseUnit(char16_t unit);
void UpperCaseLetters(MorphElementList& list);

}  // namespace MorphUtil

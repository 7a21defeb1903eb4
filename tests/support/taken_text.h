// A text an engine call handed over (a new array the caller frees), taken
// into a string and freed.
#pragma once

#include <string>
#include <string_view>

#include "core/com/wide_str.h"

namespace vestamar::test {

// The text; `none` when the call gave no array.
inline std::u16string TakeText(char16_t* text, std::u16string_view none = {}) {
  const WideStrArrayHolder holder(text);
  return text == nullptr ? std::u16string(none) : std::u16string(holder.view());
}

}  // namespace vestamar::test

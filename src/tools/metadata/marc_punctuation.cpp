/*
 * Trims sets of punctuation characters from the ends of a value in place, either keeping or
 * emptying a value that holds nothing else.
 */
#include "tools/metadata/marc_punctuation.h"

#include <algorithm>

namespace MarcUtil {

void TrimPunctuation(std::u16string& value, std::u16string_view leading, std::u16string_view trailing) {
  const std::size_t first = value.find_first_not_of(leading);
  const std::size_t last = value.find_last_not_of(trailing);
  // Both ends are searched in the uncut value, so they can cross when the sets differ: "[ ]" gives
  // first 2 and last 0 and stays whole.
  if (first == std::u16string::npos || last == std::u16string::npos || first > last) return;
  value = value.substr(first, last - first + 1);
}

void StripLeading(std::u16string& value, std::u16string_view set) {
  // With nothing but `set` in the value, npos is cut down to the size and everything goes.
  value.erase(0, std::min(value.find_first_not_of(set), value.size()));
}

void StripTrailing(std::u16string& value, std::u16string_view set) {
  const std::size_t last = value.find_last_not_of(set);
  value.erase(last == std::u16string::npos ? 0 : last + 1);
}

}  // namespace MarcUtil

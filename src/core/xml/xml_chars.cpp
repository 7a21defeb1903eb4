/*
 * Overwrites each UTF-16 unit that XML cannot hold with one replacement unit, so the text keeps
 * its length.
 */
#include "core/xml/xml_chars.h"

namespace {

// A surrogate block has 0x400 units, hence the last is first + 0x3FF.
bool InSurrogateBlock(char16_t unit, char16_t first) { return unit >= first && unit <= first + 0x3FF; }

}  // namespace

void ReplaceCharactersXmlCannotHold(unicode::ustring& text) {
  char16_t* units = text.data();
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    // A valid pair is skipped whole. In D800 D800 DC00 only the first unit is replaced.
    if (InSurrogateBlock(unit, 0xD800) && i + 1 < size && InSurrogateBlock(units[i + 1], 0xDC00)) {
      ++i;
      continue;
    }
    const bool control = unit < 0x20 && unit != 0x9 && unit != 0xA && unit != 0xD;
    if (control || unit == 0xFFFE || unit == 0xFFFF || InSurrogateBlock(unit, 0xD800) || InSurrogateBlock(unit, 0xDC00))
      units[i] = 0xFFFD;
  }
}

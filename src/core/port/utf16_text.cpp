/*
 * Encodes 16-bit text as UTF-8, finding its end first because the encoder takes a range.
 */
#include "core/port/utf16_text.h"

#include <string_view>

#include "core/unicode/utf8.h"

std::string Utf16TextToUtf8(const char16_t* text) {
  if (text == nullptr) return {};
  const std::u16string_view units(text);
  return UnicodeRangeToUTF8(units.data(), units.data() + units.size());
}

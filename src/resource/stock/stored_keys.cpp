/*
 * Cuts a stored key down to its level text and parses that into a numeric value.
 */
#include "resource/stock/stored_keys.h"

#include <string>

namespace ResUtil {

CNumericDataType ReadStoredKey(const SearchUtil::CTerm& key, bool alphanumeric) {
  CNumericDataType value(alphanumeric);
  std::u16string_view text = key.View();
  if (text.starts_with(u'\x01')) {
    const std::size_t dot = text.find(u'.');
    text = dot == std::u16string_view::npos ? std::u16string_view() : text.substr(dot + 1);
  }
  // The copy gives ParseLevels a NUL-terminated string, which a view does not promise.
  const std::u16string levels(text);
  value.ParseLevels(levels.c_str());
  return value;
}

}  // namespace ResUtil

/*
 * Translates between free text and its blank-free form one UTF-16 unit at a time; decoding an
 * encoded text gives back the original.
 */
#include "datatypes/stock/string_reference_text.h"

namespace DataTypeStockImpl {

unicode::ustring EncodeStringReferenceText(std::u16string_view text) {
  unicode::ustring encoded;
  // This is the least the result can need; each escaped unit adds one more.
  encoded.reserve(static_cast<unicode::ustring::size_type>(text.size()));
  for (const char16_t unit : text) {
    switch (unit) {
      case u' ': encoded.push_back(u'_'); break;
      case u'_': encoded.append(u"\\_"); break;
      case u'\\': encoded.append(u"\\\\"); break;
      default: encoded.push_back(unit); break;
    }
  }
  return encoded;
}

unicode::ustring DecodeStringReferenceText(std::u16string_view encoded, bool& foundBlank) {
  foundBlank = false;
  unicode::ustring text;
  text.reserve(static_cast<unicode::ustring::size_type>(encoded.size()));
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char16_t unit = encoded[i];
    if (unit == u'_') {
      text.push_back(u' ');
    } else if (unit == u' ') {
      foundBlank = true;
      text.push_back(u'*');
    } else if (unit == u'\\' && i + 1 < encoded.size()) {
      // The unit after the backslash is consumed here, so the '_' in "a\_b" is not read as a blank
      // on the next turn and the result is "a_b".
      const char16_t next = encoded[++i];
      if (next != u'\\' && next != u'_') text.push_back(u'\\');
      text.push_back(next);
    } else {
      text.push_back(unit);
    }
  }
  return text;
}

}  // namespace DataTypeStockImpl

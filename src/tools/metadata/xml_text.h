// 16-bit text in and out of the XML layer's UTF-8 strings.
#pragma once

#include <string>
#include <string_view>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_string.h"

namespace MetadataConverter {

// Null and empty give the empty text.
inline std::u16string TextOf(const XmlDom::XmlString& text) {
  if (text.IsEmpty()) return {};
  const std::string_view utf8(text.chars());
  return std::u16string(UTF8ToUString(utf8.data(), utf8.size()).view());
}

}  // namespace MetadataConverter

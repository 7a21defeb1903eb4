#include "tools/indexed_xml/indexed_xml_util.h"

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"

namespace LibraryTools::indexed_xml {

char16_t* NewText(const unicode::ustring& text) { return WideStrDupOrThrow(text.c_str()); }

std::string ToUtf8(const char16_t* text) {
  if (text == nullptr) return {};
  return UnicodeRangeToUTF8(std::u16string_view(text));
}

unicode::ustring FromUtf8(const char* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return {};
  return UTF8ToUString(bytes, length);
}

}  // namespace LibraryTools::indexed_xml

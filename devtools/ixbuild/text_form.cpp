#include "ixbuild/text_form.h"

#include <unicode/ustring.h>

#include "core/unicode/utf8.h"

namespace vestamar::ixbuild {

std::string Utf8(std::u16string_view text) { return UnicodeRangeToUTF8(text.data(), text.data() + text.size()); }

std::optional<std::u16string> Utf16(std::string_view utf8) {
  if (utf8.empty()) return std::u16string();
  // UTF-16 never needs more units than UTF-8 has bytes.
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace vestamar::ixbuild

// Conversions between the corpus's 16-bit text and the 8-bit text of files
// and messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestamar::ixbuild {

std::string Utf8(std::u16string_view text);
// Nothing for bytes that are not well-formed UTF-8.
std::optional<std::u16string> Utf16(std::string_view utf8);

}  // namespace vestamar::ixbuild

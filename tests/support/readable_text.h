// 16-bit text shown in test names and messages.
#pragma once

#include <string>

namespace vestamar::test {

// Letters, digits, blanks and common regular-expression punctuation as they
// are; every other unit as %XXXX (hex). Null shows as "(null)".
std::string readableText(const char16_t* text);

}  // namespace vestamar::test

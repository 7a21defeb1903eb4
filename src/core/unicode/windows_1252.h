// The Windows-1252 code page, both ways, for 8-bit names stored in files
// (context names of the older index format). The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the code points
// of the same value, so every byte decodes and decodes back to itself.
#pragma once

#include <string>
#include <string_view>

namespace unicode {

inline constexpr char kWindows1252Unencodable = '?';

char16_t Windows1252ToUnit(unsigned char byte);
// Units below 256 are the byte of the same value; the 27 characters the
// code page places at 0x80 to 0x9F are those bytes; anything else is "?".
char Windows1252FromUnit(char16_t unit);

std::u16string Windows1252ToUtf16(std::string_view bytes);
std::string Utf16ToWindows1252(std::u16string_view units);

}  // namespace unicode

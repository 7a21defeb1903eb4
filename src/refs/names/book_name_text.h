// Comparing book names as readers type them. Names are 8-bit text (UTF-8 in
// practice); only ASCII letters are folded, the same in every C library
// locale, and bytes from 0x80 up count as letters so that names in other
// scripts survive the reader's punctuation trimming.
#pragma once

#include <string>
#include <string_view>

namespace refs {

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A letter of a book name: an ASCII letter or any byte of a multi-byte character.
inline bool IsNameLetter(char c) { return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// "1 John" and "1   John" become "1John": a leading digit 1 to 9 followed by
// spaces loses the spaces. Any other name is returned unchanged.
std::string NormaliseBookName(std::string_view name);

}  // namespace refs

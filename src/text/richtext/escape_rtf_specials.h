// 8-bit text made ready for RTF.
#pragma once

#include <string>

// The RTF specials of character runs: braces and the backslash.
inline constexpr const char* kRtfSpecials = "{}\\";

// In place: puts escape before every byte of text that occurs in specials
// (a NUL-terminated set; the NUL itself is never special); an inserted
// escape is not examined again. Answers the new length. With kRtfSpecials
// and '\\', a{b}\c becomes a\{b\}\\c.
int EscapeRtfSpecials(std::string& text, const char* specials, char escape);

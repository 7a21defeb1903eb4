// 16-bit text as the 8-bit port string holds it.
#pragma once

#include <string>

// The UTF-8 form of the units up to text's NUL (lone surrogates in their
// three-byte form); null gives the empty string.
std::string Utf16TextToUtf8(const char16_t* text);

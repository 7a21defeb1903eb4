// Splitting 16-bit text at one delimiter unit.
#pragma once

#include <vector>

#include "core/unicode/ustring.h"

// Appends to out the pieces of text between delimiters (the unit of the
// ASCII character *delimiter). Runs of delimiters and delimiters at either
// end make no empty pieces; a text of delimiters only makes none.
void SplitString(const unicode::ustring& text, const char* delimiter, std::vector<unicode::ustring>& out);

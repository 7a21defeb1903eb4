// Colour texts of style tables and colour settings: CSS colour keywords,
// "auto", "hot" and the hexadecimal forms "#rgb" and "#rrggbb".
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

// A colour: red in the low byte, then green, then blue, 0 in the top byte.
inline constexpr std::int32_t kNoColor = -1;   // "auto" and every text that is no colour
inline constexpr std::int32_t kHotColor = -2;  // "hot"

// Names compare ignoring case; no white space is skipped. The CSS 3 keywords
// are spelt "gray" (only "lightgrey" also has the "grey" spelling),
// "cornflower" is "cornflowerblue", and "darkseagreen" is #8FBC8B. The CSS 2
// system colour names are recognised but not resolved here: they log the
// port notice and give kNoColor.
std::int32_t ParseColorString(const unicode::ustring& text);

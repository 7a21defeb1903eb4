#pragma once

// Numbers written and read in the styles of numbered fields: decimal ("1"),
// letters ("A", "a": A to Z, then AA, BB, ...) and Roman numerals ("X",
// "x"). Only the first unit of a style counts.

#include "core/unicode/ustring.h"

namespace Diesel {

// Longest text Format writes; a number that would need more (a million
// letters, thousands of M) gives the empty text instead.
inline constexpr unicode::ustring::size_type kMaxFormattedUnits = 4096;

// number written in style: unchanged for "1"; letters for "A"/"a" (from the
// leading decimal number, empty for 0 or less); a Roman numeral for "X"/"x"
// (digit by digit from the right, everything before the hundreds as that
// many M); empty for any other style and past kMaxFormattedUnits.
unicode::ustring FormatNumber(const unicode::ustring& style, const unicode::ustring& number);

struct NumberReading {
  // The decimal value, or the text itself in style "1".
  unicode::ustring value;
  // The text is not of the style: the parse attempt reading it failed.
  bool failed = false;
};

// text read in style: "X"/"x" as a Roman numeral, "A"/"a" as letters, "1"
// as decimal digits, "?" as whichever of those three its units allow
// (digits, then Roman letters, then ASCII letters).
NumberReading ReadNumber(const unicode::ustring& style, const unicode::ustring& text);

}  // namespace Diesel

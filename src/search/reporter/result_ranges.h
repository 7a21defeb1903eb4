// Windows and counts read from request attributes and data names: decimal
// numbers past 32 bits are held at the largest, and a window always lies
// within its defaults.
#pragma once

#include <cstdint>
#include <string_view>

namespace KardoRes::reporter {

struct ResultRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

// "A" sets both ends to A, "A-B" start A and end B, "A-" the start only; a
// text that begins with "-" keeps both defaults. Then the start is raised to
// the default start, the end lowered to the default end, and the end raised
// to the start.
ResultRange ParseResultRange(std::u16string_view text, ResultRange defaults);
// The same over the UTF-8 of an attribute.
ResultRange ParseResultRange(std::string_view text, ResultRange defaults);

// The leading decimal digits as a number (0 without any), held at
// 0xFFFFFFFF.
std::uint32_t ParseDecimal(std::string_view text);

// a + b, held at 0xFFFFFFFF.
std::uint32_t AddCounts(std::uint32_t a, std::uint32_t b);

}  // namespace KardoRes::reporter

#pragma once

namespace Diesel {

class DieselParserBase;

// Comparison, bitwise and arithmetic operators over 32-bit signed integers
// written as decimal text ($(+,1,2), $(<,a,b,c) ...), Abs, Max, Min, and
// the C library's pseudo-random generator (Rand, SRand).
void AddDieselIntegerMacros(DieselParserBase& parser);

}  // namespace Diesel

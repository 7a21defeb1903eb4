// Two 16-bit text functions over zero-terminated arrays of char16_t.
#pragma once

#include <cstddef>

// The difference of the first units that differ (as unsigned 16-bit values),
// 0 when the texts are equal.
int UStrCmp(const char16_t* a, const char16_t* b);

// The number of leading units of s that are not in the zero-terminated set.
std::size_t UStrCSpn(const char16_t* s, const char16_t* set);

// The multiply-then-divide step of the macro language's integer arithmetic.
#pragma once

#include <cstdint>

// a * b / c, truncated towards zero; -1 when c is 0. The product is formed in
// 32 bits and wraps on overflow, as the macro language has always computed
// it. The one quotient that does not fit (INT32_MIN / -1) wraps as well and
// gives INT32_MIN rather than trapping.
int32_t IntMulDiv(int32_t a, int32_t b, int32_t c);

#include "core/macro/int_mul_div.h"

int32_t IntMulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  // Dividing INT32_MIN by -1 traps on x86; negating in unsigned arithmetic
  // gives the wrapped quotient for every product.
  if (c == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(product));
  return product / c;
}

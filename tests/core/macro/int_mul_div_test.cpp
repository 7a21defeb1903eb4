#include "core/macro/int_mul_div.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(IntMulDiv, Table) {
  struct Case {
    int32_t a, b, c, expected;
  } cases[] = {
      {7, 3, 2, 10},
      {-7, 3, 2, -10},  // truncates towards zero
      {7, -3, -2, 10},
      {5, 5, 0, -1},
      {0, 0, 0, -1},
      {65536, 65536, 1, 0},  // the product wraps in 32 bits
      {65536, 32768, 1, INT32_MIN},
      {INT32_MAX, 1, -1, -INT32_MAX},
      // The quotient that has no 32-bit value wraps instead of trapping.
      {INT32_MIN, 1, -1, INT32_MIN},
      {INT32_MIN, -1, -1, INT32_MIN},
      {65536, 32768, -1, INT32_MIN},
      {INT32_MIN, -1, 1, INT32_MIN},
      {INT32_MIN, 1, INT32_MIN, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntMulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

}  // namespace

/*
 * Checks that engine options read as zero and unset, inside the table and beyond it.
 */
#include "core/options/engine_options.h"

#include <gtest/gtest.h>

TEST(EngineOptions, EveryOptionInTheTableIsZeroAndUnset) {
  for (int n = 0; n < kEngineOptionCount; ++n) {
    EXPECT_EQ(GetEngineOption(n), 0u) << n;
    EXPECT_FALSE(IsEngineOptionSet(n)) << n;
  }
}

TEST(EngineOptions, NumbersOutsideTheTableReadAsZero) {
  // The subtraction spells the smallest int without an overflowing literal.
  for (int n : {-1, 35, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(GetEngineOption(n), 0u) << n;
    EXPECT_FALSE(IsEngineOptionSet(n)) << n;
  }
}

/*
 * Checks that GetRangeText cuts a (start, length) range out of a text, with an empty result for a
 * group that took no part.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/regex/range_text.h"

using unicode::ustring;

namespace {


TEST(GetRangeText, TakesTheMatchedUnits) {
  const ustring hello(u"hello");
  EXPECT_EQ(u"ell", GetRangeText(hello, {1, 3}).view());
  EXPECT_EQ(u"hello", GetRangeText(hello, {0, 5}).view());
  EXPECT_EQ(u"", GetRangeText(hello, {-1, 3}).view());
  EXPECT_EQ(u"", GetRangeText(hello, {5, 1}).view());
  EXPECT_EQ(u"", GetRangeText(hello, {2, 0}).view());
}

// Only three units follow start 2, so asking for 100 gives "llo"; a negative start is not moved to
// 0.
TEST(GetRangeText, RangesOutsideTheTextGiveNoMoreThanTheText) {
  const ustring hello(u"hello");
  EXPECT_EQ(u"llo", GetRangeText(hello, {2, 100}).view());
  EXPECT_EQ(u"", GetRangeText(hello, {-7, 3}).view());
  EXPECT_EQ(u"", GetRangeText(hello, {1, -3}).view());
  EXPECT_EQ(u"", GetRangeText(ustring(), {0, 1}).view());
}

}  // namespace

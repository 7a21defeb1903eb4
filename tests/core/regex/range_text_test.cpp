#include <gtest/gtest.h>

#include <string>

#include "core/regex/range_text.h"

using unicode::ustring;

namespace {

std::u16string unitsOf(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

TEST(GetRangeText, TakesTheMatchedUnits) {
  const ustring hello(u"hello");
  EXPECT_EQ(u"ell", unitsOf(GetRangeText(hello, {1, 3})));
  EXPECT_EQ(u"hello", unitsOf(GetRangeText(hello, {0, 5})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {-1, 3})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {5, 1})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {2, 0})));
}

TEST(GetRangeText, RangesOutsideTheTextGiveNoMoreThanTheText) {
  const ustring hello(u"hello");
  EXPECT_EQ(u"llo", unitsOf(GetRangeText(hello, {2, 100})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {-7, 3})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {1, -3})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(ustring(), {0, 1})));
}

}  // namespace

/*
 * Checks a three-way compare and a complement-span search over zero-terminated UTF-16 strings.
 */
#include "core/util/ustr.h"

#include <gtest/gtest.h>

namespace {

TEST(UStr, Compare) {
  EXPECT_EQ(UStrCmp(u"abc", u"abc"), 0);
  EXPECT_EQ(UStrCmp(u"", u""), 0);
  EXPECT_LT(UStrCmp(u"ab", u"abc"), 0);
  // The exact 1 pins the result as the difference of the first unequal units, 'd' - 'c', and not
  // just its sign.
  EXPECT_EQ(UStrCmp(u"abd", u"abc"), 1);
  // Units compare as unsigned 16-bit values.
  EXPECT_EQ(UStrCmp(u"\uFFFF", u"a"), 0xFFFF - 'a');
}

TEST(UStr, CSpan) {
  EXPECT_EQ(UStrCSpn(u"", u"x"), 0u);
  EXPECT_EQ(UStrCSpn(u"hello world", u" o"), 4u);
  EXPECT_EQ(UStrCSpn(u"hello", u""), 5u);
  EXPECT_EQ(UStrCSpn(u"hello", u"xyz"), 5u);
}

}  // namespace

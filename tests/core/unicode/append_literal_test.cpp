/*
 * Checks that appending an 8-bit literal keeps the text already there and sign-extends each byte,
 * so 0xE9 becomes 0xFFE9.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/unicode/append_literal.h"

using unicode::ustring;

namespace {


TEST(AppendLiteral, WidensEachByteAsSigned) {
  ustring s(u"x");
  AppendLiteral(s, "/Users/");
  EXPECT_EQ(u"x/Users/", s.view());
  AppendLiteral(s, "Vestamar ZKT");
  EXPECT_EQ(u"x/Users/Vestamar ZKT", s.view());
  ustring high;
  AppendLiteral(high, "\xE9");
  EXPECT_EQ(std::u16string(1, char16_t{0xFFE9}), high.view());
}

}  // namespace

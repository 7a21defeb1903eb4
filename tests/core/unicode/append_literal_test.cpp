#include <gtest/gtest.h>

#include <string>

#include "core/unicode/append_literal.h"

using unicode::ustring;

namespace {

std::u16string unitsOf(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

TEST(AppendLiteral, WidensEachByteAsSigned) {
  ustring s(u"x");
  AppendLiteral(s, "/Users/");
  EXPECT_EQ(u"x/Users/", unitsOf(s));
  AppendLiteral(s, "Vestamar ZKT");
  EXPECT_EQ(u"x/Users/Vestamar ZKT", unitsOf(s));
  ustring high;
  AppendLiteral(high, "\xE9");
  EXPECT_EQ(std::u16string(1, char16_t{0xFFE9}), unitsOf(high));
}

}  // namespace

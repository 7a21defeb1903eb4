#include <gtest/gtest.h>

#include <climits>

#include "diesel/interp/diesel_text.h"
#include "diesel_test_util.h"

using namespace diesel_test;

namespace {

TEST(DieselText, Truth) {
  struct Case {
    const char* text;
    bool truth;
  };
  for (const Case& c : {Case{"", false}, Case{"0", false}, Case{"00", true}, Case{" ", true}, Case{"-0", true},
                        Case{"false", true}, Case{"1", true}}) {
    EXPECT_EQ(Diesel::IsTrue(U(c.text)), c.truth) << c.text;
  }
}

TEST(DieselText, ReadInteger) {
  struct Case {
    const char* text;
    int radix;
    bool read;
    int32_t value;  // 99 when nothing is read
  };
  const Case cases[] = {
      {"-5", 10, true, -5},           {"0x10", 10, true, 0},          {"", 10, false, 99},
      {"7 ", 10, true, 7},            {"12ab", 10, true, 12},         {"-", 10, true, 0},
      {"x", 10, false, 99},           {" 1", 10, false, 99},          {"+1", 10, false, 99},
      {"ff", 16, true, 255},          {"FF", 16, true, 255},          {"z", 36, true, 35},
      {"Z", 36, true, 35},            {"8", 8, false, 99},             {"2147483648", 10, true, INT_MIN},
      {"-2147483648", 10, true, INT_MIN}, {"4294967296", 10, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t value = 99;
    EXPECT_EQ(Diesel::ReadInteger(U(c.text), value, c.radix), c.read);
    EXPECT_EQ(value, c.value);
  }
}

TEST(DieselText, MulDiv) {
  EXPECT_EQ(Diesel::MulDiv(7, 3, 2), 10);
  EXPECT_EQ(Diesel::MulDiv(-7, 3, 2), -10);
  EXPECT_EQ(Diesel::MulDiv(5, 5, 0), -1);
  EXPECT_EQ(Diesel::MulDiv(65536, 65536, 1), 0);
  EXPECT_EQ(Diesel::MulDiv(INT_MIN, 1, -1), INT_MIN);
  EXPECT_EQ(Diesel::MulDiv(INT_MAX, -1, -1), INT_MAX);
}

TEST(DieselText, MacroKeyLowersEachUnitWithoutTheLocale) {
  EXPECT_EQ(Utf8(Diesel::MacroKey(U("GetChar"))), "getchar");
  EXPECT_EQ(Utf8(Diesel::MacroKey(U("&& */"))), "&& */");
  // Non-ASCII letters too, one unit for one unit.
  const char16_t greek[] = {0x0391, 0x03A3, 0x00C9, 0};
  const char16_t lower[] = {0x03B1, 0x03C3, 0x00E9, 0};
  EXPECT_EQ(Diesel::MacroKey(unicode::ustring(greek)), unicode::ustring(lower));
  // A lone surrogate stays as it is.
  const char16_t surrogate[] = {0xD801, u'A', 0};
  const char16_t surrogateLower[] = {0xD801, u'a', 0};
  EXPECT_EQ(Diesel::MacroKey(unicode::ustring(surrogate)), unicode::ustring(surrogateLower));
}

}  // namespace

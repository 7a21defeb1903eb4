#include <gtest/gtest.h>

#include "diesel/interp/diesel_text.h"
#include "diesel_test_util.h"

using namespace diesel_test;

namespace {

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

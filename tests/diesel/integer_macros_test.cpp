/*
 * Pins what the 32-bit integer macros yield, down to overflow, and how they fail. Most cases are
 * table rows for ExpectExpansions (template, expansion) or ExpectErrors (template, code, error
 * text, position). Tests that depend on state left by an earlier expansion keep one TestParser and
 * call it several times.
 */
#include <gtest/gtest.h>

#include "diesel_test_util.h"

using namespace diesel_test;

namespace {

TEST(DieselIntegerMacros, Arithmetic) {
  ExpectExpansions({
      {"$(+,1,2,3)", "6"},
      {"$(+,x)", "0"},
      {"$(+,007)", "7"},
      {"$(+,12ab,1)", "13"},
      {"$(+,2147483647,2)", "-2147483647"},
      {"$(-,5)", "-5"},
      {"$(-,-2147483648)", "-2147483648"},
      {"$(-,10,3,2)", "5"},
      {"$(-,-2147483648,1)", "2147483647"},
      {"$(*,2,3,4)", "24"},
      {"$(*,5,0)", "0"},
      {"$(*,65536,65536)", "0"},
      {"$(/,7,2)", "3"},
      {"$(/,-7,2)", "-3"},
      {"$(/,100,5,2)", "10"},
      {"$(/,-2147483648,-1)", "-2147483648"},
      {"$(%,7,3)", "1"},
      {"$(%,-7,2)", "-1"},
      {"$(%,7,-2)", "1"},
      {"$(%,-2147483648,-1)", "0"},
      {"$(*/,1000,3,4)", "750"},
      {"$(*/,7,2)", "14"},
      {"$(*/,5,3,2,4)", "28"},
      {"$(*/,-7,3,2)", "-10"},
      {"$(*/,100000,100000,100000)", "14100"},  // the product wraps before the division
      {"$(*/,-2147483648,1,-1)", "-2147483648"},
      {"$(*/,9)", "9"},
      {"$(Abs,-5)", "5"},
      {"$(Abs,5)", "5"},
      {"$(Abs,-2147483648)", "-2147483648"},
      {"$(Max,3,9,4)", "9"},
      {"$(Min,3,-9,4)", "-9"},
      {"$(Max,x)", "0"},
  });
}

// The ordering macros compare neighbours, while != holds later arguments against the first: 1,2,1
// gives 0 although its neighbours differ.
TEST(DieselIntegerMacros, BitsAndComparisons) {
  ExpectExpansions({
      {"$(~,0)", "-1"},
      {"$(~,5)", "-6"},
      {"$(&,12,10)", "8"},
      {"$(|,12,10)", "14"},
      {"$(^,12,10)", "6"},
      {"$(&,-1)", "-1"},
      {"$(<=>,1,2)", "-1"},
      {"$(<=>,2,2)", "0"},
      {"$(<=>,3,2)", "1"},
      {"$(<=>,-2147483648,2147483647)", "-1"},
      {"$(==,1,01,1)", "1"},
      {"$(==,a,b)", "1"},
      {"$(==,5)", "1"},
      {"$(!=,1)", "1"},
      {"$(!=,1,2)", "1"},
      {"$(!=,1,2,1)", "0"},
      {"$(!=,1,2,3)", "1"},
      {"$(<,1,2,3)", "1"},
      {"$(<,1,1)", "0"},
      {"$(<=,1,1,2)", "1"},
      {"$(>,3,2,2)", "0"},
      {"$(>=,3,2,2)", "1"},
      {"$(<,1)", "1"},
      // A chain stops at its first failure.
      {"$(<,2,1,$(Set,v,1))$(Exists,v)", "00"},
      {"$(!=,1,1,$(Set,v,1))$(Exists,v)", "00"},
  });
}

TEST(DieselIntegerMacros, Errors) {
  ExpectErrors({
      {"$(/,7,0)", Diesel::kDieselDivisionByZero, "/", 2},
      {"$(/,8,2,x)", Diesel::kDieselDivisionByZero, "/", 3},
      {"$(%,7,0)", Diesel::kDieselDivisionByZero, "%", 2},
      {"$(*/,1,2,0)", Diesel::kDieselDivisionByZero, "*/", 2},
      {"$(*/,1,2,3,4,0)", Diesel::kDieselDivisionByZero, "*/", 4},
      {"$(<=>,1)", Diesel::kDieselArgumentCount, "<=>", 0},
      {"$(~,1,2)", Diesel::kDieselArgumentCount, "~", 0},
      {"$(+)", Diesel::kDieselArgumentCount, "+", 0},
      {"$(Abs)", Diesel::kDieselArgumentCount, "Abs", 0},
      {"$(Rand,1,2)", Diesel::kDieselArgumentCount, "Rand", 0},
      {"$(SRand,1,2)", Diesel::kDieselArgumentCount, "SRand", 0},
  });
}

// 8/2/0 fails at the third argument. Whether v exists afterwards tells if the fourth was
// evaluated, so both expansions need the same parser.
TEST(DieselIntegerMacros, DivisionByZeroStopsBeforeLaterArguments) {
  TestParser parser;
  EXPECT_EQ(ExpansionError(parser, "$(/,8,2,0,$(Set,v,1))").GetCode(), Diesel::kDieselDivisionByZero);
  EXPECT_EQ(parser.Expand("$(Exists,v)"), "0");
}

TEST(DieselIntegerMacros, RandomNumbers) {
  TestParser parser;
  // With a bound of 1 or less the result is 0 rather than an error.
  EXPECT_EQ(parser.Expand("$(Rand,0)$(Rand,1)$(Rand,-3)"), "000");
  // Each text reseeds before it draws, so the second run must replay the first.
  const std::string first = parser.Expand("$(SRand,42)$(Rand),$(Rand,10),$(Rand,10)");
  const std::string second = parser.Expand("$(SRand,42)$(Rand),$(Rand,10),$(Rand,10)");
  EXPECT_EQ(first, second);
  for (int i = 0; i < 50; ++i) {
    const int value = std::stoi(parser.Expand("$(Rand,6)"));
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 6);
  }
  EXPECT_EQ(parser.Expand("$(SRand)"), "");
}

}  // namespace

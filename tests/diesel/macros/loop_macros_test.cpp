#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "diesel/interp/diesel_budget.h"
#include "host_parser.h"

namespace {

using diesel_host_test::ExpectErrors;
using diesel_host_test::ExpectExpansions;
using diesel_host_test::HostParser;

TEST(LoopMacros, YieldTheValuesTheyEvaluate) {
  ExpectExpansions({
      {"$(Set,i,0)$(While,$(Ne,$(Get,i),3),$(Get,i)$(Incr,i))", "012"},
      {"$(Set,i,0)$(Until,$(Eq,$(Get,i),3),$(Get,i)$(Incr,i))", "012"},
      {"$(While,0,x)", ""},
      {"$(Until,1,a)", ""},
      {"$(DoWhile,a,0)", "a"},
      {"$(DoUntil,a,1)", "a"},
      {"$(Set,i,0)$(DoWhile,$(Incr,i)$(Get,i),$(Ne,$(Get,i),3))", "123"},
      {"$(Set,i,0)$(DoUntil,$(Incr,i)$(Get,i),$(Eq,$(Get,i),2))", "12"},
      {"$(For,$(Set,i,0),$(Ne,$(Get,i),2),$(Incr,i),x)", "xx"},
      {"$(For,<,$(Ne,$(Get,i),2),$(Incr,i)|,$(Get,i))", "<|1|"},  // start, then body and step in turn
      {"$(Repeat,3,ab)", "ababab"},
      {"$(Repeat,-2,ab)", ""},
      {"$(Repeat,x,ab)", ""},
      {"$(Set,n,0)$(Repeat,3,$(Incr,n))$(Get,n)", "3"},
      // User macros keep their own locals across the turns of a loop.
      {"$(Define,sum,$(SetMy,s,0)$(SetMy,k,$(Argv,1))$(While,$(GetMy,k),$(IncrMy,s,$(GetMy,k))$(DecrMy,k))$(GetMy,s))"
       "$(sum,4)",
       "10"},
  });
}

TEST(LoopMacros, WrongArgumentCountsFail) {
  ExpectErrors({
      {"$(While,1)", 3, "While", 0},
      {"$(DoUntil,a,1,2)", 3, "DoUntil", 0},
      {"$(For,a,b,c)", 3, "For", 0},
      {"$(Repeat,2)", 3, "Repeat", 0},
  });
}

TEST(LoopMacros, RunawayLoopsEndWithADieselError) {
  // A lower limit than the hosts' for speed; the loops spend it the same way.
  constexpr uint64_t kCalls = 50'000;
  const std::string spent = "The expansion went past its limit of " + std::to_string(kCalls) + " macro calls";
  for (const char* text : {"$(While,1,x)", "$(Until,0,)", "$(DoWhile,,1)", "$(For,,1,,)"}) {
    SCOPED_TRACE(text);
    HostParser parser;
    parser.GetBudget().SetLimits(kCalls, Diesel::kMaxExpansionUnits);
    const auto error = parser.ErrorOf(text);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), Diesel::kDieselTooManyIterations);
    EXPECT_EQ(diesel_host_test::Utf8(error->GetText()), spent);
  }
  // A count that would spend the whole budget is refused before any turn.
  ExpectErrors({{"$(Repeat,2147483647,x)", Diesel::kDieselTooManyIterations, "Repeat", 1}});
}

}  // namespace

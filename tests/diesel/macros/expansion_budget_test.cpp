#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "diesel/interp/diesel_budget.h"
#include "host_parser.h"

namespace {

using diesel_host_test::HostParser;

std::string Pairs(const char* pair, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += pair;
  return text;
}

std::string CallsSpent(uint64_t limit) {
  return "The expansion went past its limit of " + std::to_string(limit) + " macro calls";
}
std::string UnitsSpent(uint64_t limit) {
  return "The expansion went past its limit of " + std::to_string(limit) + " units of text";
}

// Limits low enough that runaway templates reach them in a blink under the
// sanitizers; the same templates spend the real limits the same way.
constexpr uint64_t kTestCalls = 200'000;
constexpr uint64_t kTestUnits = 4'000'000;

class SmallBudgetParser : public HostParser {
 public:
  SmallBudgetParser() { GetBudget().SetLimits(kTestCalls, kTestUnits); }
};

TEST(ExpansionBudget, RunawayTemplatesEndWithAnErrorNamingTheLimit) {
  const struct {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"nested repeats", "$(Repeat,100000,$(Repeat,100000,x))", CallsSpent(kTestCalls)},
      {"nested whiles",
       "$(Set,i,0)$(While,$(<,$(Get,i),100000),$(Incr,i)$(Set,j,0)$(While,$(<,$(Get,j),100000),$(Incr,j)))",
       CallsSpent(kTestCalls)},
      {"a loop that calls nothing", "$(While,1,)", CallsSpent(kTestCalls)},
      {"two self-calls per level",
       "$(Define,t,$(If,$(Argv,1),$(t,$(-,$(Argv,1),1))$(t,$(-,$(Argv,1),1)),x))$(t,40)", CallsSpent(kTestCalls)},
      {"doubling by ReplaceAll", "$(Set,s,a)$(Repeat,40,$(Set,s,$(ReplaceAll,$(Get,s),a,aa)))",
       UnitsSpent(kTestUnits)},
      {"doubling by Cat", "$(Set,s,a)$(Repeat,40,$(Set,s,$(Get,s)$(Get,s)))", UnitsSpent(kTestUnits)},
      {"a rewrite that never ends", "$(ReplaceAll,aab,ab,bbaa)", UnitsSpent(kTestUnits)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmallBudgetParser parser;
    const auto error = parser.ErrorOf(c.text);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), Diesel::kDieselTooManyIterations);
    EXPECT_EQ(diesel_host_test::Utf8(error->GetText()), c.error);
    // The next expansion has a budget of its own.
    EXPECT_EQ(parser.Expand("$(Repeat,3,x)"), "xxx");
  }
}

TEST(ExpansionBudget, AQuadraticRewriteThatEndsCompletes) {
  HostParser parser;
  EXPECT_EQ(parser.Expand("$(ReplaceAll," + Pairs("ab", 1500) + ",ab,ba)"),
            std::string(1500, 'b') + std::string(1500, 'a'));
}

TEST(ExpansionBudget, LoopsAreNotCappedOnTheirOwn) {
  HostParser parser;
  EXPECT_EQ(parser.Expand("$(Length,$(Repeat,120000,x))"), "120000");
  EXPECT_EQ(parser.Expand("$(Set,i,0)$(While,$(<,$(Get,i),110000),$(Incr,i))$(Get,i)"), "110000");
}

TEST(ExpansionBudget, EachExpansionHasItsOwnBudgetAndEvalSharesIt) {
  // One expansion of this spends about 2.5 million of the 4 million units:
  // the rewrite's 1.25 million and as many again for its result.
  const std::string big = "$(Length,$(ReplaceAll,$(Repeat,1250,x),x," + std::string(1000, 'x') + "))";
  SmallBudgetParser parser;
  EXPECT_EQ(parser.Expand(big), "1250000");
  EXPECT_EQ(parser.Expand(big), "1250000");
  // Re-entry through Eval is part of the same expansion.
  const auto error = parser.ErrorOf(big + "$(Eval,$(Quote," + big + "))");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(diesel_host_test::Utf8(error->GetText()), UnitsSpent(kTestUnits));
}

}  // namespace

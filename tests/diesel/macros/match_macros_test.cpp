#include <gtest/gtest.h>

#include <string>

#include "host_parser.h"

namespace {

using diesel_host_test::ExpectExpansions;
using diesel_host_test::HostParser;

// The groups, the pre-match and the post-match, shown as one text.
constexpr const char* kShowGroups =
    "$(Groups):$(Group,0)|$(Group,1)|$(Group,2)|$(Group,3)<$(PreMatch)|$(PostMatch)>";

struct MatchCase {
  const char* call;
  const char* result;
  const char* groups;  // kShowGroups after the call
};

// A ")" in a pattern would close the call, so patterns write it $(rpar).

// Each call runs in a parser whose groups hold an earlier match, so a call
// that must leave them shows "1:old".
void ExpectMatches(std::initializer_list<MatchCase> cases) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.call);
    HostParser parser;
    try {
      ASSERT_EQ(parser.Expand("$(Match,old,old)"), "1");
      EXPECT_EQ(parser.Expand(c.call), c.result);
      EXPECT_EQ(parser.Expand(kShowGroups), c.groups);
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

TEST(MatchMacros, MatchFillsTheGroupsOnlyOnSuccess) {
  ExpectMatches({
      {"$(Match,xyz123uvw,([a-z]+$(rpar)([0-9]+$(rpar))", "1", "3:xyz123|xyz|123|<|uvw>"},
      {"$(Match,ab12cd,[0-9]+)", "1", "1:12|||<ab|cd>"},
      {"$(Match,b,(a$(rpar)?b)", "1", "2:b|||<|>"},  // a group that took no part is empty
      {"$(Match,a1b22,[0-9]+,g)", "1", "2:1|22||<|>"},
      {"$(Match,ABC,b)", "0", "1:old|||<|>"},
      {"$(Match,ABC,b,i)", "1", "1:B|||<A|C>"},
      {"$(Match,ABC,b,xIy)", "1", "1:B|||<A|C>"},  // other flag letters are ignored
      {"$(Match,,x*)", "0", "1:old|||<|>"},        // an empty subject never matches
      {"$(Match,aaa,^a,g)", "1", "1:a|||<|>"},     // the anchor holds only at the start
      {"$(Match,abc,(a)", "0", "1:old|||<|>"},     // a pattern that does not compile
  });
}

TEST(MatchMacros, SubstReplacesAndAlwaysRefillsTheGroups) {
  ExpectMatches({
      {"$(Subst,a1b22,[0-9]+,#)", "a#b22", "1:1|||<a|b22>"},
      {"$(Subst,a1b22,[0-9]+,#,g)", "a#b#", "2:1|22||<|>"},
      {"$(Subst,Ann Lee,([A-Z][a-z]+$(rpar) ([A-Z][a-z]+$(rpar),$(Group,2) $(Group,1))", "Lee Ann", "3:Ann Lee|Ann|Lee|<|>"},
      {"$(Subst,x1y,[0-9],<$(PreMatch)$(PostMatch)>)", "x<xy>y", "1:1|||<x|y>"},
      {"$(Subst,abc,x,$(Set,v,1))$(Get,v)", "abc", "0:|||<|>"},  // no match: groups emptied, nothing evaluated
      {"$(Subst,abc,x*,-,g)", "-a-b-c", "3:|||<|>"},              // the scan moves on after an empty match
      {"$(Subst,AbA,a,-,gi)", "-b-", "2:A|A||<|>"},
      {"$(Subst,abc,(,$(Set,v,1))$(Get,v)", "abc", "1:old|||<|>"},  // a pattern that does not compile
  });
}

TEST(MatchMacros, SplitAndTokenizeKeepThePieces) {
  ExpectMatches({
      {"$(Split,x1y22z333,[0-9]+)", "", "3:1|22|333|<|>"},
      {"$(Split,aAbB,a,i)", "", "2:a|A||<|>"},
      {"$(Split,abc,[0-9])", "", "0:|||<|>"},
      {"$(Split,abc,()", "", "1:old|||<|>"},  // a pattern that does not compile
      {"$(Tokenize,a;;b c;,;$(Sp))", "", "3:a|b|c|<|>"},
      {"$(Tokenize,abc,)", "", "0:|||<|>"},
      {"$(Tokenize,,;)", "", "0:|||<|>"},
      {"$(DeleteGroups)", "", "0:|||<|>"},
  });
}

TEST(MatchMacros, GroupIndexesOutsideTheListGiveTheEmptyText) {
  ExpectExpansions({
      {"$(Match,ab,(a$(rpar)b)[$(Group,-1)][$(Group,2)][$(Group,x)]", "1[][][ab]"},
  });
}

TEST(MatchMacros, GroupsOutliveTheExpansionThatMadeThem) {
  HostParser parser;
  EXPECT_EQ(parser.Expand("$(Match,ab,b)"), "1");
  EXPECT_EQ(parser.Expand("$(PreMatch)$(Group,0)"), "ab");
}

}  // namespace

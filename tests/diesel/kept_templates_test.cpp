// ExpandText keeps what it parsed: expanding the same text again must give
// what parsing it afresh gives, whatever changed in between.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diesel/interp/diesel_code.h"
#include "diesel_test_util.h"
#include "macros/host_parser.h"

using namespace diesel_test;
using diesel_host_test::HostParser;

namespace {

TEST(DieselKeptTemplates, RepeatedExpansionsFollowVariablesAndMacros) {
  HostParser parser;
  const char* const citation = "$(If,$(Get,author),$(Get,author)$(period) )$(Get,title)$(Greeting)";
  parser.Expand("$(Define,Greeting,!)");
  parser.Expand("$(Set,author,Smith)$(Set,title,Gospels)");
  EXPECT_EQ(parser.Expand(citation), "Smith. Gospels!");
  parser.Expand("$(Set,author,)$(Set,title,Psalms)$(Define,Greeting,?)");
  EXPECT_EQ(parser.Expand(citation), "Psalms?");
  // A macro that is no longer there fails as it would on a fresh parse.
  parser.Expand("$(Define,Greeting,)");
  const auto error = parser.ErrorOf("$(Set,x,1)$(Undefined)");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(Utf8(error->GetText()), "Undefined");
}

TEST(DieselKeptTemplates, ErrorsLeaveTheSameTextEveryTime) {
  const struct {
    const char* text;
    const char* left;  // the text after the failed expansion; # is the round
  } cases[] = {
      {"a$(Cat,b)c$(Set,v,1)d$(Nope,$(Set,w,1))e$(Cat,f)", "abcd$(Nope,$(Set,w,1))e$(Cat,f)"},
      {"$(Incr,n)$(Get,n)x$(Cat,z", "#x$(Cat,z"},  // does not parse: the call before still runs
      {"$(Incr,n)$(Get,n)$(Remove,ab,5,1)", "#$(Remove,ab,5,1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HostParser parser;
    for (int round = 1; round <= 3; ++round) {
      unicode::ustring text(c.text);
      EXPECT_ANY_THROW(parser.ExpandText(text));
      std::string left = c.left;
      if (left[0] == '#') left.replace(0, 1, std::to_string(round));
      EXPECT_EQ(Utf8(text), left);
    }
  }
}

TEST(DieselKeptTemplates, ManyTemplatesInTurnStayRight) {
  HostParser parser;
  const int count = static_cast<int>(Diesel::DieselParserBase::kMaxParsedTemplates) * 2 + 3;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(parser.Expand("$(+," + n + ",1)|" + n), std::to_string(i + 1) + "|" + n);
    }
  }
}

TEST(DieselKeptTemplates, EvalAndLongTextsAreExpandedAsTheyCome) {
  HostParser parser;
  EXPECT_EQ(parser.Expand("$(Set,t,$(MS)$(MO)Get$(MD)v$(MC))$(Set,v,1)$(Eval,$(Get,t))$(Set,v,2)$(Eval,$(Get,t))"),
            "12");
  const std::string longText =
      "$(Cat,a)" + std::string(Diesel::DieselParserBase::kMaxParsedTemplateUnits, 'x') + "$(Cat,b)";
  const std::string expanded = parser.Expand(longText);
  EXPECT_EQ(expanded.size(), Diesel::DieselParserBase::kMaxParsedTemplateUnits + 2);
  EXPECT_EQ(expanded.front(), 'a');
  EXPECT_EQ(expanded.back(), 'b');
}

TEST(DieselKeptTemplates, ACallsKeyFollowsItsName) {
  HostParser parser;
  const unicode::ustring text(U("$(Upper,x)"));
  Diesel::DieselParserBase::size_type pos = 0;
  const std::unique_ptr<Diesel::DieselCallBase> call = parser.ParseCode(text, pos);
  EXPECT_EQ(Utf8(call->GetMacroKey()), "upper");
  EXPECT_EQ(Utf8(call->Clone()->GetMacroKey()), "upper");
  // A new name in front: the call is now $(Cat,Upper,x).
  call->InsertArg(0, U("Cat"));
  EXPECT_TRUE(call->GetMacroKey().empty());
  unicode::ustring out;
  parser.EvalCall(*call, out);
  EXPECT_EQ(Utf8(out), "Upperx");
}

}  // namespace

namespace {

// A call keeps the macro its name last found: it must follow the parser it
// is evaluated by and every change of that parser's macros.
TEST(DieselKeptTemplates, AKeptCallFollowsItsParserAndItsMacros) {
  HostParser first;
  HostParser second;
  first.Expand("$(Define,Greeting,!)");
  second.Expand("$(Define,Greeting,?)");
  const unicode::ustring text(U("$(Greeting)"));
  Diesel::DieselParserBase::size_type pos = 0;
  const std::unique_ptr<Diesel::DieselCallBase> call = first.ParseCode(text, pos);
  const auto eval = [&](Diesel::DieselParserBase& parser) {
    unicode::ustring out;
    parser.EvalCall(*call, out);
    return Utf8(out);
  };
  EXPECT_EQ(eval(first), "!");
  EXPECT_EQ(eval(second), "?");
  EXPECT_EQ(eval(first), "!");
  first.KeepMacroLibrary();
  first.Expand("$(Define,Greeting,.)");
  EXPECT_EQ(eval(first), ".");
  first.Reset();  // back to the kept library
  EXPECT_EQ(eval(first), "!");
}

}  // namespace

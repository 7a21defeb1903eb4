#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel_test_util.h"

using namespace diesel_test;
using Diesel::DieselCallBase;
using Diesel::DieselCodeBase;
using Diesel::DieselMacroBase;
using Diesel::DieselParserBase;

namespace {

TEST(DieselSyntax, ExpansionTable) {
  ExpectExpansions({
      {"", ""},
      {"abc", "abc"},
      {"a$b", "a$b"},
      {"cost $", "cost $"},
      {"a(b)c,d", "a(b)c,d"},
      {"$(Cat,a,b)c", "abc"},
      {"x$(Cat,$(Cat,1,2),3)y", "x123y"},
      {"$(cat,a)$(CAT,b)", "ab"},
      {"$(Cat, a)", " a"},
      {"$(Cat,a ,\tb\n)", "a \tb\n"},
      {"$(Cat,(a))", "(a)"},  // parentheses do not nest: the second ")" is text
      {"$()", ""},
      {"$(If,,yes,no)", "no"},
      {"$(Cat,a$b,c$)", "a$bc$"},      // a start character without "(" is literal
      {"$(Cat,$$(Cat,x))", "$x"},
      {"$(Cat,a,,b)", "ab"},
      {"$(Quote,$(Cat,a))", "$(Cat,a)"},  // results are not expanded again
      {"$(MS)$(MO)Cat$(MD)a$(MC)", "$(Cat,a)"},
      {"$(Cat,a$(comma)b)", "a,b"},
      {"$(Cat,$(Cat,p,q)r$(Cat,s))t", "pqrst"},
  });
}

TEST(DieselSyntax, ComputedMacroName) {
  TestParser parser;
  EXPECT_EQ(parser.Expand("$(Set,which,Cat)$($(Get,which),x,y)"), "xy");
  EXPECT_EQ(parser.Expand("$(Set,w,C)$($(Get,w)at,x)"), "x");
}

TEST(DieselSyntax, ErrorTable) {
  ExpectErrors({
      {"cost: $(", Diesel::kDieselUnclosedCall, "", -1},
      {"$(Cat,a", Diesel::kDieselUnclosedCall, "", -1},
      {"$(Cat,$(Cat,a)", Diesel::kDieselUnclosedCall, "", -1},
      {"$(Nope)", Diesel::kDieselUnknownMacro, "Nope", -1},
      {"$( Cat,a)", Diesel::kDieselUnknownMacro, " Cat", -1},
      {"$(Cat$(Sp),a)", Diesel::kDieselUnknownMacro, "Cat ", -1},
      {"$(,x)", Diesel::kDieselArgumentCount, "", 0},
      {"$(plus)", Diesel::kDieselUnknownMacro, "plus", -1},
  });
}

TEST(DieselSyntax, ErrorLeavesTheCallsBeforeItExpanded) {
  TestParser parser;
  unicode::ustring text(U("a$(Cat,b)c$(Set,v,1)d$(Nope,$(Set,w,1))e$(Cat,f)"));
  EXPECT_THROW(parser.ExpandText(text), Diesel::DieselException);
  EXPECT_EQ(Utf8(text), "abcd$(Nope,$(Set,w,1))e$(Cat,f)");
  EXPECT_EQ(parser.Expand("$(Get,v)|$(Exists,w)"), "1|0");  // the name is evaluated first, no argument

  unicode::ustring unclosed(U("$(Cat,x)y$(Cat,z"));
  EXPECT_THROW(parser.ExpandText(unclosed), Diesel::DieselException);
  EXPECT_EQ(Utf8(unclosed), "xy$(Cat,z");
}

TEST(DieselSyntax, OtherErrorsFromMacrosPassThrough) {
  class Throwing : public DieselMacroBase {
   public:
    using DieselMacroBase::DieselMacroBase;
    void Evaluate(const DieselCallBase&, string_type&) override { throw std::out_of_range("pos > this->size()"); }
  };
  TestParser parser;
  parser.AddMacro(std::make_unique<Throwing>(U("Throw")));
  unicode::ustring text(U("$(Cat,a)$(Throw)b"));
  EXPECT_THROW(parser.ExpandText(text), std::out_of_range);
  EXPECT_EQ(Utf8(text), "a$(Throw)b");
}

TEST(DieselParse, TreeShape) {
  DieselParserBase parser;
  const unicode::ustring text(U("x$(Name,lit,,$(A)b,$(B))y"));
  DieselParserBase::size_type pos = 1;
  const std::unique_ptr<DieselCallBase> call = parser.ParseCode(text, pos);
  EXPECT_EQ(pos, text.size() - 1);
  ASSERT_EQ(call->GetArgCount(), 5);

  EXPECT_EQ(call->GetArgCode(0), nullptr);  // a single run is held as plain text
  EXPECT_EQ(Utf8(call->GetArgText(0)), "Name");
  EXPECT_EQ(call->GetArgCode(1), nullptr);
  EXPECT_EQ(Utf8(call->GetArgText(1)), "lit");

  const DieselCodeBase* empty = call->GetArgCode(2);  // an empty argument keeps an empty code
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetCount(), 0);

  const DieselCodeBase* mixed = call->GetArgCode(3);
  ASSERT_NE(mixed, nullptr);
  ASSERT_EQ(mixed->GetCount(), 2);
  ASSERT_NE(mixed->GetCall(0), nullptr);
  EXPECT_EQ(Utf8(mixed->GetCall(0)->GetArgText(0)), "A");
  EXPECT_EQ(mixed->GetCall(1), nullptr);
  EXPECT_EQ(Utf8(mixed->GetText(1)), "b");

  const DieselCodeBase* single = call->GetArgCode(4);  // a lone call keeps its code
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->GetCount(), 1);
  EXPECT_NE(single->GetCall(0), nullptr);

  unicode::ustring source;
  parser.UnparseCall(*call, source);
  EXPECT_EQ(Utf8(source), "$(Name,lit,,$(A)b,$(B))");

  const std::unique_ptr<DieselCallBase> copy = call->Clone();
  unicode::ustring copySource;
  parser.UnparseCall(*copy, copySource);
  EXPECT_EQ(Utf8(copySource), Utf8(source));

  std::unique_ptr<DieselCodeBase> literal = call->CopyArgCode(1);
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->GetCount(), 1);
  EXPECT_EQ(Utf8(literal->GetText(0)), "lit");
  EXPECT_EQ(call->CopyArgCode(5), nullptr);
  EXPECT_THROW(call->GetArgText(5), std::out_of_range);
}

TEST(DieselParse, RefusesAPositionWithoutACall) {
  DieselParserBase parser;
  const unicode::ustring text(U("ab$"));
  for (DieselParserBase::size_type pos : {0u, 2u, 3u, 9u}) {
    DieselParserBase::size_type at = pos;
    EXPECT_THROW(parser.ParseCode(text, at), std::invalid_argument);
  }
}

// Counts its own objects so that tests can see when one is deleted.
class Counted : public DieselMacroBase {
 public:
  Counted(string_type name, const char* result, int& alive)
      : DieselMacroBase(std::move(name)), result_(result), alive_(alive) {
    ++alive_;
  }
  ~Counted() override { --alive_; }
  void Evaluate(const DieselCallBase&, string_type& out) override { out.append(U(result_)); }

 private:
  const char* result_;
  int& alive_;
};

TEST(DieselMacros, LaterRegistrationReplacesAndFreesTheEarlier) {
  int alive = 0;
  {
    TestParser parser;
    parser.AddMacro(std::make_unique<Counted>(U("if"), "first", alive));
    EXPECT_EQ(parser.Expand("$(If,1,a,b)"), "first");
    parser.AddMacro(std::make_unique<Counted>(U("IF"), "second", alive));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(parser.Expand("$(if)"), "second");
    EXPECT_TRUE(parser.IsMacro(U("iF")));
    EXPECT_EQ(parser.FindMacro(U("If"))->GetName(), U("IF"));
  }
  EXPECT_EQ(alive, 0);  // the parser deletes its macros
}

// Replaces itself while it runs, then still reads its own members.
class SelfReplacing : public DieselMacroBase {
 public:
  SelfReplacing(string_type name, int& alive) : DieselMacroBase(std::move(name)), alive_(alive), tag_(U("still here")) {
    ++alive_;
  }
  ~SelfReplacing() override { --alive_; }
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    GetParser().AddMacro(std::make_unique<Counted>(GetName(), "replacement", alive_));
    EvalArg(call, 1, out);
    out.append(tag_);
  }

 private:
  int& alive_;
  string_type tag_;
};

TEST(DieselMacros, MacroReplacedWhileRunningStaysAliveUntilItReturns) {
  int alive = 0;
  TestParser parser;
  parser.AddMacro(std::make_unique<SelfReplacing>(U("Me"), alive));
  EXPECT_EQ(parser.Expand("$(Me,x: )"), "x: still here");
  EXPECT_EQ(alive, 1);  // freed once its evaluation returned
  EXPECT_EQ(parser.Expand("$(Me)"), "replacement");
}

// Replaces If with a Counted macro when evaluated.
class ReplaceIf : public DieselMacroBase {
 public:
  ReplaceIf(string_type name, int& alive) : DieselMacroBase(std::move(name)), alive_(alive) {}
  void Evaluate(const DieselCallBase&, string_type& out) override {
    GetParser().AddMacro(std::make_unique<Counted>(U("if"), "x", alive_));
    out.append(U("1"));
  }

 private:
  int& alive_;
};

TEST(DieselMacros, BuiltInReplacedByItsOwnConditionFinishesItsCall) {
  int alive = 0;
  TestParser parser;
  parser.AddMacro(std::make_unique<ReplaceIf>(U("ReplaceIf"), alive));
  EXPECT_EQ(parser.Expand("$(If,$(ReplaceIf),a,b)"), "a");
  EXPECT_EQ(parser.Expand("$(If,1,a,b)"), "x");
}

// Redefines `y` many times during one expansion, reporting how many of
// its definitions are alive after each.
class Redefiner : public DieselMacroBase {
 public:
  Redefiner(string_type name, int& alive) : DieselMacroBase(std::move(name)), alive_(alive) {}
  void Evaluate(const DieselCallBase&, string_type& out) override {
    int most = 0;
    for (int i = 0; i < 100; ++i) {
      GetParser().AddMacro(std::make_unique<Counted>(U("y"), "new y", alive_));
      most = std::max(most, alive_);
    }
    out.append(U(std::to_string(most).c_str()));
  }

 private:
  int& alive_;
};

// Only a macro replaced while it runs is kept to the end of the expansion;
// one replaced while idle is freed at once, so memory stays bounded by the
// calls running.
TEST(DieselMacros, OnlyRunningMacrosOutliveTheirReplacement) {
  int alive = 0;
  TestParser parser;
  parser.AddMacro(std::make_unique<Redefiner>(U("Redefine"), alive));
  EXPECT_EQ(parser.Expand("$(Redefine)"), "1");
  EXPECT_EQ(parser.Expand("$(y)$(Redefine)$(y)"), "new y1new y");
  EXPECT_EQ(alive, 1);
}

TEST(DieselMacros, MacroUsedBeforeItIsAddedFailsCleanly) {
  int alive = 0;
  Counted loose(U("x"), "", alive);
  EXPECT_THROW(loose.GetParser(), std::logic_error);
}

TEST(DieselVariables, PersistAcrossExpansionsAndAreCaseSensitive) {
  TestParser parser;
  EXPECT_EQ(parser.Expand("$(Set,Name,Ann)$(Set,name,Lee)"), "");
  EXPECT_EQ(parser.Expand("$(Get,Name) $(Get,name) [$(Get,NAME)]"), "Ann Lee []");
  unicode::ustring value;
  parser.GetVariable(U("Name"), value);
  EXPECT_EQ(Utf8(value), "Ann");
  parser.GetVariable(U("missing"), value);
  EXPECT_TRUE(value.empty());
}

struct Marks : Diesel::DieselNamedState {
  int count = 0;
};
struct Other : Diesel::DieselNamedState {};

TEST(DieselNamedState, MadeOnFirstRequestAndKept) {
  DieselParserBase parser;
  parser.GetNamedState<Marks>("Test::Marks").count = 3;
  EXPECT_EQ(parser.GetNamedState<Marks>("Test::Marks").count, 3);
  EXPECT_THROW(parser.GetNamedState<Other>("Test::Marks"), std::logic_error);
}

TEST(DieselReports, LevelsAndTheExpansionGoesOn) {
  TestParser parser;
  EXPECT_EQ(parser.Expand("a$(Message,m$(Cat,1))b$(Warning,w)c$(Error,e)d"), "abcd");
  const std::vector<std::pair<std::string, int>> expected = {{"m1", 0}, {"w", 1}, {"e", 2}};
  EXPECT_EQ(parser.reports, expected);
}

// A template nested far deeper than any real one: a clean Diesel error, no
// stack overflow, both when it is parsed and when it re-enters through Eval.
TEST(DieselNesting, DeepTemplateFailsWithADieselError) {
  std::string deep;
  const int levels = 100000;
  for (int i = 0; i < levels; ++i) deep += "$(Cat,";
  deep += "x";
  deep.append(levels, ')');
  TestParser parser;
  const Diesel::DieselException error = ExpansionError(parser, deep.c_str());
  EXPECT_EQ(error.GetCode(), Diesel::kDieselNestingTooDeep);

  // Just inside the limit still works.
  std::string allowed;
  const int depth = DieselParserBase::kMaxNestingDepth;
  for (int i = 0; i < depth; ++i) allowed += "$(Cat,";
  allowed += "x";
  allowed.append(depth, ')');
  EXPECT_EQ(parser.Expand(allowed.c_str()), "x");

  // Names nest too.
  std::string names;
  for (int i = 0; i < levels; ++i) names += "$(";
  names.append(levels, ')');
  EXPECT_EQ(ExpansionError(parser, names.c_str()).GetCode(), Diesel::kDieselNestingTooDeep);
}

TEST(DieselNesting, RunawayEvalFailsWithADieselError) {
  TestParser parser;
  // t holds a template that evaluates t again.
  const Diesel::DieselException error =
      ExpansionError(parser, "$(Set,t,$(Quote,$(Eval,$(Get,t))))$(Eval,$(Get,t))");
  EXPECT_EQ(error.GetCode(), Diesel::kDieselNestingTooDeep);
  // The parser is usable afterwards: the depth count came back down.
  EXPECT_EQ(parser.Expand("$(Cat,ok)"), "ok");
}

// The syntax characters come from the constructor; the macros that produce
// or rebuild syntax read them from the parser.
TEST(DieselSyntax, OtherSyntaxCharacters) {
  DieselParserBase parser(u'@', u'[', u']', u';');
  Diesel::AddDieselCoreMacros(parser);
  unicode::ustring text(U("@[Cat;a,b;@[Quote;@[Get;x]]]$(Cat,c)@[MS]@[MO]@[MC]@[MD]"));
  parser.ExpandText(text);
  EXPECT_EQ(Utf8(text), "a,b@[Get;x]$(Cat,c)@[];");
}

}  // namespace

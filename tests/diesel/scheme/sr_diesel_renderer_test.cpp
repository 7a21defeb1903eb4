/*
 * Runs macro text through a renderer and compares the expanded text, the score and the errors with
 * expected values. The fixture loads the macro library, one title table and two fields, and its
 * helpers expand text against that scheme in English. A scoring test clears the score first, runs
 * a map as one parse attempt, then reads the number built up from group tests and title lookups.
 * Later tests cover what may remain between evaluations: the scheme is dropped even after an
 * error, escaped text must define nothing, and a reset must bring back the library and clear the
 * rest.
 */
#include "diesel/scheme/sr_diesel_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/com/check.h"
#include "core/interfaces/unknown.h"
#include "diesel/diesel_test_util.h"
#include "diesel/interp/diesel_exception.h"

namespace {

using diesel_test::U;
using diesel_test::Utf8;

// A renderer with the whole library, a scheme holding the table "books"
// (long and short English titles of the first three books) and the fields
// 1234 and 5.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    renderer.AddMacroLibrary();
    const char* longTitles[] = {"Genesis", "Exodus", "Leviticus"};
    const char* shortTitles[] = {"Gen", "Exo", "Lev"};
    // Titles count from 1 and the arrays from 0, hence number - 1. The long form is added first,
    // which makes it the entry a lookup falls back on when the requested form is not there.
    for (int number = 1; number <= 3; ++number) {
      scheme.AddTitle(U("books"), U("long"), number, U(longTitles[number - 1]), U("en"));
      scheme.AddTitle(U("books"), U("short"), number, U(shortTitles[number - 1]), U("en"));
    }
    // The order of the calls gives the field numbers: 1 reads "1234" and 2 reads "5".
    renderer.AddField(U("1234"));
    renderer.AddField(U("5"));
  }

  // Evaluate rewrites units in place. All calls in a test share one renderer, so definitions,
  // variables and match results from one call can reach the next.
  std::string Expand(const std::string& text, const char* forms = "long") {
    unicode::ustring units(text.c_str());
    renderer.Evaluate(&scheme, units, U(forms), U("en"));
    return Utf8(units);
  }

  // The score of one parse attempt running map.
  uint32_t Score(const std::string& map) {
    // Without this, lookups and group tests of an earlier attempt would count here too, and an
    // earlier failure would hold the score at 0.
    renderer.ResetScore(false);
    Expand(map);
    return renderer.GetScore();
  }

  void ExpectExpansions(std::initializer_list<diesel_test::ExpansionCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(Expand(c.text), c.expected);
    }
  }

  CDieselScheme scheme;
  // Declared after scheme and so destroyed before it; the renderer is handed a pointer to that
  // scheme.
  CSRDieselRenderer renderer;
};

TEST_F(RendererTest, FieldsAndTitles) {
  ExpectExpansions({
      {"$(Field,1)", "1234"},
      {"$(Field,2)", "5"},
      {"$(Field,3)", "-1"},
      {"$(Field,0)", "-1"},
      {"$(Field,-2147483648)", "-1"},
      {"$(Field,x)", ""},
      {"$(Field,1x)", "1234"},  // what follows the number is ignored
      {"$(HasField,1,yes,no)", "yes"},
      {"$(HasField,3,yes,no)", "no"},
      {"$(HasField,x,yes,no)", "yes"},  // not a number: present
      {"$(HasField,3,yes,0,a,1,b)", "b"},
      {"$(HasField,3,yes,0,a,b)", "b"},
      {"$(HasField,3,yes,0,a)", ""},
      {"$(Table,books,2)", "Exodus"},
      {"$(Table,books,9)", "Leviticus"},
      {"$(Table,books,x)", ""},
      {"$(Table,chapters,1)", ""},
      {"$(SubType)", ""},
  });
  // Field 2 reads "5", which is past the last title and is clamped to 3, so the short form gives
  // "Lev".
  EXPECT_EQ(Expand("$(Table,books,$(Field,2))", "short"), "Lev");
}

// An absent field reads "-1", so HasField cannot tell a stored "-1" from a missing field and
// answers no.
TEST_F(RendererTest, AFieldReadingMinusOneIsAbsent) {
  renderer.ClearFields();
  EXPECT_EQ(renderer.AddField(U("-1")), 1);
  EXPECT_EQ(Expand("$(HasField,1,yes,no)"), "no");
  renderer.SetSubType(U("h"));
  EXPECT_EQ(Expand("$(SubType)"), "h");
}

// Field 3 is absent, so the yes value that sets a is skipped. The pairs of test and value follow:
// the test 1 picks the value that sets b and writes "b", and the later test that would set c and
// the last value that would set d stay unevaluated.
TEST_F(RendererTest, SelectionEvaluatesOnlyWhatItChooses) {
  // The tests after a true one, and every other value, are never run.
  EXPECT_EQ(Expand("$(HasField,3,$(Set,a,1),1,$(Set,b,1)b,$(Set,c,1),$(Set,d,1))"
                   "[$(Get,a)$(Get,b)$(Get,c)$(Get,d)]"),
            "b[1]");
}

// The suffix depends on the last two digits: 11, 12, 13 and 112 take "th" although 21 takes "st".
// The argument is copied through as text, so "x2" is accepted and becomes "x2nd".
TEST_F(RendererTest, OrdinalSuffixes) {
  const struct {
    const char* number;
    const char* expected;
  } cases[] = {{"1", "1st"},   {"2", "2nd"},     {"3", "3rd"},   {"4", "4th"},   {"11", "11th"},
               {"12", "12th"}, {"13", "13th"},   {"21", "21st"}, {"112", "112th"}, {"x2", "x2nd"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(std::string("$(StNdRdTh,") + c.number + ")"), c.expected) << c.number;
  }
  try {
    Expand("$(StNdRdTh,)");
    ADD_FAILURE() << "no error";
  } catch (const Diesel::DieselException& error) {
    EXPECT_EQ(error.GetCode(), Diesel::kDieselBadArgument);
    EXPECT_EQ(Utf8(error.GetText()), "Arg #1 is empty");
  }
}

// Letters repeat instead of counting in base 26: n gives letter (n - 1) % 26, written (n - 1) / 26
// + 1 times, so 28 is "BB" and not "AB". For Roman numerals "1a5" is read as 105, hence "CV".
TEST_F(RendererTest, Format) {
  ExpectExpansions({
      {"$(Format,A,1)", "A"},
      {"$(Format,A,26)", "Z"},
      {"$(Format,A,27)", "AA"},
      {"$(Format,A,28)", "BB"},
      {"$(Format,a,1)", "a"},
      {"$(Format,a,0)", ""},
      {"$(Format,A,-3)", ""},
      {"$(Format,Alpha,2)", "B"},  // only the first unit of the style counts
      {"$(Format,X,1994)", "MCMXCIV"},
      {"$(Format,X,1999)", "MCMXCIX"},
      {"$(Format,x,14)", "xiv"},
      {"$(Format,X,4)", "IV"},
      {"$(Format,X,0)", ""},
      {"$(Format,X,1a5)", "CV"},  // a unit that is no digit counts 0
      {"$(Format,X,12000)", "MMMMMMMMMMMM"},
      {"$(Format,1,007)", "007"},
      {"$(Format,Q,7)", ""},
      {"$(Format,,7)", ""},
  });
}

TEST_F(RendererTest, FormatStopsAtFourThousandUnits) {
  // 4 096 units is the most Format writes, and a number needing more gives
  // nothing at once instead of millions of letters.
  EXPECT_EQ(Expand("$(Format,A,106496)"), std::string(4096, 'Z'));
  // 106496 is 26 * 4096, the last number that fits; one more would need 4097 letters.
  EXPECT_EQ(Expand("$(Format,A,106497)"), "");
  EXPECT_EQ(Expand("$(Format,X,4096000)"), std::string(4096, 'M'));
  EXPECT_EQ(Expand("$(Format,X,4096001)"), "");
  // These numbers exceed 32 bits, and the 5000 digits exceed any built-in integer, so a value that
  // wrapped around could show up as a short, wrong result.
  for (const char* style : {"X", "x", "A", "a"}) {
    EXPECT_EQ(Expand(std::string("$(Format,") + style + ",1234567890123)"), "") << style;
    EXPECT_EQ(Expand(std::string("$(Format,") + style + "," + std::string(5000, '9') + ")"), "") << style;
  }
}

// Output and failure are separate: "12b" and "xb" still write something yet fail the attempt. With
// the style "?", Roman is preferred to letters, so "c" is 100 and not 3, while "bb", which is not
// Roman, is 26 + 2. Roman reading is lenient: "vx" adds up to 15.
TEST_F(RendererTest, UnFormat) {
  const struct {
    const char* call;
    const char* expected;
    bool failed;
  } cases[] = {
      {"$(UnFormat,?,xiv)", "14", false},
      {"$(UnFormat,?,bb)", "28", false},
      {"$(UnFormat,?,12)", "12", false},
      {"$(UnFormat,?,mix)", "1009", false},  // Roman, not letters
      {"$(UnFormat,?,c)", "100", false},
      {"$(UnFormat,?,1a)", "", true},
      {"$(UnFormat,?,a-b)", "", true},
      {"$(UnFormat,1,12)", "12", false},
      {"$(UnFormat,1,12b)", "12b", true},
      {"$(UnFormat,X,mcmxcix)", "1999", false},
      {"$(UnFormat,x,MCMXCIX)", "1999", false},
      {"$(UnFormat,X,iiii)", "4", false},
      {"$(UnFormat,X,vx)", "15", false},
      {"$(UnFormat,X,xb)", "10", true},
      {"$(UnFormat,A,aa)", "27", false},
      {"$(UnFormat,a,Z)", "26", false},
      {"$(UnFormat,A,)", "", true},
      {"$(UnFormat,Q,1)", "", true},
      {"$(UnFormat,1,5,extra)", "5", false},  // at least two arguments
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // One group test that held, so an attempt that did not fail scores 100.
    renderer.ResetScore(false);
    // The ")" of the pattern is written $(rpar) because a bare one would end the Match call. Void
    // swallows what Match writes, so only the UnFormat result is compared.
    EXPECT_EQ(Expand(std::string("$(Void,$(Match,ab,(a$(rpar)))$(IfGroup,1,,)") + c.call), c.expected);
    EXPECT_EQ(renderer.GetScore(), c.failed ? 0u : 100u);
  }
}

// The pattern has two groups, so test 3 does not hold and the choice moves on to the pairs of test
// and value, where 0 is passed over and 1 picks "b". A group number that is not numeric yields
// neither value.
TEST_F(RendererTest, IfGroupAfterAMatchOfTwoGroups) {
  ExpectExpansions({
      {"$(Void,$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar)))$(IfGroup,2,y,n)", "y"},
      {"$(Void,$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar)))$(IfGroup,3,y,n)", "n"},
      {"$(Void,$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar)))$(IfGroup,3,y,0,a,1,b)", "b"},
      {"$(Void,$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar)))$(IfGroup,3,y)", ""},
      {"$(Void,$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar)))$(IfGroup,x,y,n)", ""},
  });
}

TEST_F(RendererTest, Scores) {
  const std::string twoGroups = "$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar))";
  // Group 1 exists and group 3 does not: one test of two held.
  EXPECT_EQ(Score(twoGroups + "$(IfGroup,1,,)$(IfGroup,3,,)"), 50u);
  // With one title lookup scoring 80 ("leviti" begins "leviticus", 100 * 6 / 9
  // = 66, and is 2 * 6 / 15 = 80 alike): (80 * 90 + 50 * 10 + 50) / 100.
  EXPECT_EQ(Score(twoGroups + "$(IfGroup,1,,)$(IfGroup,3,,)$(TableIndex,books,leviti)"), 77u);
  // Plain rendering macros add neither a group test nor a title lookup, so there is nothing to
  // score.
  EXPECT_EQ(Score("$(Field,1)$(Table,books,1)"), 0u);
  // "genes" is 2 * 5 / 12 = 83 alike "genesis".
  EXPECT_EQ(Score("$(TableIndex,books,genes)"), 83u);
  // Two lookups: the mean, (100 + 83) / 2.
  EXPECT_EQ(Score("$(TableIndex,books,gen)$(TableIndex,books,genes)"), 91u);
  // A table the scheme lacks counts as a lookup that scored 0.
  EXPECT_EQ(Score("$(TableIndex,chapters,gen)"), 0u);
  EXPECT_EQ(Score("$(TableIndex,books,gen)$(TableIndex,chapters,gen)"), 50u);
  // The group tests alone would give 100, but the failed lookup carries the weight of 90: (0 * 90
  // + 100 * 10 + 50) / 100 = 10.
  EXPECT_EQ(Score(twoGroups + "$(IfGroup,1,,)$(TableIndex,chapters,gen)"), 10u);
  // Once failed, nothing counts until the next attempt.
  EXPECT_EQ(Score("$(UnFormat,1,x)$(TableIndex,books,gen)"), 0u);
  EXPECT_EQ(Score("$(TableIndex,books,gen)"), 100u);
}

TEST_F(RendererTest, TableIndexAnswersTitleNumbers) {
  ExpectExpansions({
      {"$(TableIndex,books,gen)", "1"},
      {"$(TableIndex,BOOKS,Leviticus)", "3"},
      {"$(TableIndex,books,exo)", "2"},
      {"$(TableIndex,books,)", "0"},
      {"$(TableIndex,chapters,gen)", "0"},
  });
}

// Too few and too many arguments raise the same code, and the error text names the macro called.
TEST_F(RendererTest, ArgumentCounts) {
  const struct {
    const char* call;
    const char* name;
  } cases[] = {
      {"$(Table,books)", "Table"},         {"$(Table,books,1,2)", "Table"},  {"$(Field)", "Field"},
      {"$(HasField,1)", "HasField"},       {"$(Format,A)", "Format"},        {"$(UnFormat,1)", "UnFormat"},
      {"$(StNdRdTh,1,2)", "StNdRdTh"},     {"$(TableIndex,books)", "TableIndex"}, {"$(IfGroup,1)", "IfGroup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    try {
      Expand(c.call);
      // Without this line a call that raised no error would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Diesel::DieselException& error) {
      EXPECT_EQ(error.GetCode(), Diesel::kDieselArgumentCount);
      EXPECT_EQ(Utf8(error.GetText()), c.name);
    }
  }
}

TEST_F(RendererTest, NullSchemeIsRefusedAndTheSchemeNeverOutlivesAnEvaluation) {
  unicode::ustring text(U("$(Table,books,1)"));
  try {
    renderer.Evaluate(nullptr, text, U("long"), U("en"));
    ADD_FAILURE() << "no error";
  } catch (long code) {
    EXPECT_EQ(ResultFromThrownCode(code), E_INVALIDARG);
  }
  // The refusal comes before any expansion, so the caller's text is unchanged.
  EXPECT_EQ(Utf8(text), "$(Table,books,1)");

  // A failed evaluation drops the scheme too: a later lookup finds none.
  EXPECT_THROW(Expand("$(Table,books,1)$(StNdRdTh,)"), Diesel::DieselException);
  // Called outside an evaluation, where no scheme is set: the lookups answer an empty title and 0
  // instead of failing.
  EXPECT_EQ(Utf8(renderer.LookUpTitle(U("books"), 1)), "");
  EXPECT_EQ(renderer.LookUpTableIndex(U("books"), U("gen")), 0);
}

// Each text sits inside a Cat argument, where an unescaped comma would split it and an unescaped
// ")" would end the call early.
TEST_F(RendererTest, CallerTextEscapeGivesTheTextBackAndRunsNothing) {
  const char* texts[] = {"$(Define,x,y)", "a,b)c(d", "$", "$$((", ")$(", "plain", "", "$(Set,v,1)$(Get,v)"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    unicode::ustring escaped(U(text));
    CDieselScheme::EscapeTextForDiesel(escaped);
    EXPECT_EQ(Expand("[$(Cat," + Utf8(escaped) + ")]"), std::string("[") + text + "]");
  }
  // Uses the same renderer as the loop, so a Define or Set that had run there would show as 1.
  EXPECT_EQ(Expand("$(IsDefined,x)$(Exists,v)"), "00");
}

// "f((x" keeps its second "(" unescaped and still comes back intact, because a "(" without the
// start character before it is plain text.
TEST_F(RendererTest, DefinitionEscapeGivesPlainTextBack) {
  for (const char* text : {"(a, b) c$", "((x)", "f((x", "a$b"}) {
    SCOPED_TRACE(text);
    unicode::ustring escaped(U(text));
    CDieselScheme::EscapeForDiesel(escaped);
    EXPECT_EQ(Expand("$(Cat," + Utf8(escaped) + ")"), text);
  }
}

// The expected "13zzmx" is Match 1, Groups 3, the redefined Cat "zz", the new macro "m" and the
// IfGroup value "x". KeepMacroLibrary runs before Cat is redefined, so the reset has the built-in
// one to return to.
TEST_F(RendererTest, ResetForgetsWhatEvaluationsLeftBehind) {
  renderer.KeepMacroLibrary();
  renderer.SetSubType(U("h"));
  renderer.ResetScore(false);
  EXPECT_EQ(Expand("$(Define,Cat,zz)$(Define,mine,m)$(Set,v,1)$(Match,ab12,([a-z]+$(rpar)([0-9]+$(rpar))"
                   "$(Groups)$(Cat,a)$(mine)$(IfGroup,1,x)"),
            "13zzmx");
  // Shows that there is a score to clear, so the 0 after the reset means something.
  EXPECT_NE(renderer.GetScore(), 0u);

  renderer.Reset();
  EXPECT_EQ(renderer.GetFieldCount(), 0);
  EXPECT_EQ(Utf8(renderer.GetSubType()), "");
  EXPECT_EQ(renderer.GetScore(), 0u);
  // "a" comes from the built-in Cat again; the zeros stand for the macro, the variable and the
  // match groups, all gone.
  EXPECT_EQ(Expand("$(Cat,a)$(IsDefined,mine)$(Exists,v)$(Groups)"), "a000");
  // The library is whole again after a second reset with nothing changed.
  renderer.Reset();
  EXPECT_EQ(Expand("$(Cat,b)$(StNdRdTh,2)"), "b2nd");
}

}  // namespace

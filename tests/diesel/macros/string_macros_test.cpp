/*
 * Pins the text macros through whole templates: measuring, comparing, searching, cutting and
 * rewriting, plus the argument counts of the matching macros. Most tests are tables that
 * ExpectExpansions or ExpectErrors run against a HostParser. Where the state after a failure
 * matters, a test holds the parser itself and reads a variable or the partly expanded text. The
 * last test runs ReplaceAll and Translate side by side with DieselPolicyWString, so a change to
 * either implementation alone shows up there.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/macro/diesel_policy.h"
#include "host_parser.h"

namespace {

using diesel_host_test::ExpectErrors;
using diesel_host_test::ExpectExpansions;
using diesel_host_test::HostParser;

// Cmp gives the difference of the first units that differ (a against c is -2), or -99 and 99 when
// one text is the start of the other. A lone argument passes Lt but fails NeI. NeI compares with
// the first argument, so a,b,A gives 0. InSetI answers with a position counted from 1, and SwitchI
// takes a last unpaired argument as its default.
TEST(StringMacros, MeasureAndCompare) {
  // Literals such as "\xC3\x84" "B" are split because a hex escape would otherwise swallow the
  // following B as one more digit.
  ExpectExpansions({
      {"$(Length,abc)", "3"},
      {"$(Length,)", "0"},
      {"$(Length,\xF0\x9D\x94\x84)", "2"},  // a surrogate pair is two units
      {"$(IsVoid,)", "1"},
      {"$(IsVoid,$(Sp))", "0"},
      {"$(Lt,B,a)", "1"},  // 66 < 97
      {"$(LtI,B,a)", "0"},
      {"$(Lt,a)", "1"},
      {"$(Lt,a,b,c)", "1"},
      {"$(Lt,a,a)", "0"},
      {"$(Lt,ab,abc)", "1"},  // a text sorts before its extensions
      {"$(Le,a,a,b)", "1"},
      {"$(Gt,c,b,a)", "1"},
      {"$(Gt,c,b,b)", "0"},
      {"$(Ge,c,b,b)", "1"},
      {"$(GtI,b,A)", "1"},
      {"$(LeI,A,a)", "1"},
      {"$(GeI,a,B)", "0"},
      {"$(Cmp,a,b)", "-1"},
      {"$(Cmp,a,c)", "-2"},
      {"$(Cmp,ab,abc)", "-99"},
      {"$(Cmp,abc,ab)", "99"},
      {"$(Cmp,x,x)", "0"},
      {"$(Cmp,\xEF\xBF\xBF,a)", "65438"},  // units compare unsigned
      {"$(CmpI,ABC,abd)", "-1"},
      {"$(CmpI,\xC3\x84" "B,\xC3\xA4" "b)", "0"},  // case beyond ASCII
      {"$(EqI,Abc,aBC)", "1"},
      {"$(EqI,a,A,b)", "0"},
      {"$(NeI,a)", "0"},
      {"$(NeI,a,b)", "1"},
      {"$(NeI,a,A)", "0"},
      {"$(NeI,a,b,A)", "0"},
      {"$(NeI,a,b,c)", "1"},
      {"$(SwitchI,B,a,1,b,2,3)", "2"},
      {"$(SwitchI,z,a,1,3)", "3"},
      {"$(SwitchI,z,a,1)", ""},
      {"$(SwitchI,v,d)", "d"},
      {"$(InSetI,B,a,b)", "2"},
      {"$(InSetI,z,a,b)", "0"},
  });
}

// The macros treat odd start positions differently. Find takes a negative start as 0, FindOneOf
// then finds nothing, and ReverseFind searches the whole text for 0 or less, which includes x,
// read as 0. Otherwise ReverseFind's start is the last index where a hit may begin: from 4, the c
// at 5 is out of reach and 2 is found. Mid moves a negative start to 0 without shortening the
// count.
TEST(StringMacros, SearchAndCut) {
  ExpectExpansions({
      {"$(Find,abcabc,c)", "2"},
      {"$(Find,abcabc,c,3)", "5"},
      {"$(Find,abc,x)", "-1"},
      {"$(Find,abc,,1)", "1"},
      {"$(Find,abc,,3)", "3"},
      {"$(Find,abc,,4)", "-1"},
      {"$(Find,abc,a,4)", "-1"},
      {"$(Find,abcabc,a,-5)", "0"},  // a negative start searches the whole text
      {"$(ReverseFind,abcabc,c)", "5"},
      {"$(ReverseFind,abcabc,c,4)", "2"},
      {"$(ReverseFind,abcabc,c,x)", "5"},
      {"$(ReverseFind,abcabc,c,-3)", "5"},
      {"$(ReverseFind,abc,,1)", "1"},
      {"$(ReverseFind,abc,,9)", "3"},
      {"$(ReverseFind,abc,x)", "-1"},
      {"$(FindOneOf,hello world,wo)", "4"},
      {"$(FindOneOf,abcabc,a,1)", "3"},
      {"$(FindOneOf,abc,)", "-1"},
      {"$(FindOneOf,abc,c,-1)", "-1"},
      {"$(FindOneOf,abc,a,3)", "-1"},
      {"$(Mid,abcdef,2,3)", "cde"},
      {"$(Mid,abcdef,4)", "ef"},
      {"$(Mid,abcdef,-3,2)", "ab"},
      {"$(Mid,abcdef,9,2)", ""},
      {"$(Mid,abcdef,2,-1)", ""},
      {"$(Mid,abcdef,x,2)", "ab"},
      {"$(Left,abc,2)", "ab"},
      {"$(Left,abc,5)", "abc"},
      {"$(Left,abc,-1)", ""},
      {"$(Right,abcdef,2)", "ef"},
      {"$(Right,abc,0)", ""},
      {"$(Right,abc,5)", "abc"},
      {"$(Right,abc,-2147483648)", ""},
  });
}

// ReplaceAll rescans after each replacement: aab with ab to ba becomes aba, then baa. Translate
// works pair by pair over the whole text: ab with ab to ba becomes bb, then aa, and old units
// without a partner are left alone. A negative count makes Remove cut to the end.
TEST(StringMacros, EditAndConvert) {
  ExpectExpansions({
      {"$(Upper,aBc)", "ABC"},
      {"$(Lower,\xC3\x84" "BC)", "\xC3\xA4" "bc"},
      {"$(Upper,stra\xC3\x9F" "e)", "STRA\xC3\x9F" "E"},  // one unit for one unit: no "SS"
      {"$(Reverse,abc)", "cba"},
      {"$(Insert,abc,X,1)", "aXbc"},
      {"$(Insert,abc,X,3)", "abcX"},
      {"$(Insert,abc,X,-4)", "Xabc"},  // positions outside the text are clamped
      {"$(Insert,abc,X,99)", "abcX"},
      {"$(Remove,abcdef,1,2)", "adef"},
      {"$(Remove,abc,1,-1)", "a"},
      {"$(Remove,abc,1,9)", "a"},
      {"$(Remove,abc,3,1)", "abc"},
      {"$(Replace,abcdef,XY,1,3)", "aXYef"},
      {"$(Replace,abc,X,3,0)", "abcX"},
      {"$(ReplaceAll,a.b.c,.,--)", "a--b--c"},
      {"$(ReplaceAll,aab,ab,b)", "b"},     // replaced text is searched again
      {"$(ReplaceAll,aab,ab,ba)", "baa"},  // from the start each time
      {"$(ReplaceAll,abc,,x)", "abc"},     // an empty old text changes nothing
      {"$(ReplaceAll,a.b,.,..)", "a..b"},  // a new text holding the old: one pass
      {"$(ReplaceAll,aa,a,aa)", "aaaa"},
      {"$(Translate,abc,ab,xy)", "xyc"},
      {"$(Translate,ab,ab,ba)", "aa"},  // later pairs see earlier results
      {"$(Translate,abc,abc,x)", "xbc"},
      {"$(Translate,aXa,a,a)", "aXa"},
      {"$(Join,-,a,b,c)", "a-b-c"},
      {"$(Join,-,a)", "a"},
      {"$(Join,-)", ""},
      {"$(Join,,a,b)", "ab"},
      {"$(Trim,$(Tab) a b $(Endl))", "a b"},
      {"$(TrimLeft,$(Sp)a$(Sp))", "a "},
      {"$(TrimRight,$(Sp)a\r$(Endl)$(Sp))", " a"},
      {"$(Trim,$(Sp)$(Sp))", "  "},  // nothing but blanks: unchanged
      {"$(Trim,\xC2\xA0" "a)", "\xC2\xA0" "a"},  // no-break space is no blank here
  });
}

// Append leaves a letter in o for each argument evaluated, so the final Get spells out the order:
// pfs means pattern, flags, subject. In the rows that use Set, a 1 from the closing Get would
// betray an argument that should have been skipped; Join with only a separator does not evaluate
// even that.
TEST(StringMacros, ArgumentsAreEvaluatedInTheirOrderAndOnlyWhenNeeded) {
  ExpectExpansions({
      {"$(Lt,b,a,$(Set,x,1))$(Get,x)", "0"},
      {"$(EqI,a,b,$(Set,x,1))$(Get,x)", "0"},
      {"$(NeI,a,A,$(Set,x,1))$(Get,x)", "0"},
      {"$(InSetI,a,A,$(Set,x,1))$(Get,x)", "1"},
      {"$(SwitchI,a,A,y,$(Set,x,1),z)$(Get,x)", "y"},
      {"$(Join,$(Set,x,1))$(Get,x)", ""},
      {"$(Join,$(Append,o,s),$(Append,o,1),$(Append,o,2))$(Get,o)", "s12"},
      {"$(Match,$(Append,o,s),$(Append,o,p),$(Append,o,f))$(Get,o)", "0pfs"},
      {"$(Subst,$(Append,o,s)x,$(Append,o,p)x,$(Append,o,r),$(Append,o,f))$(Get,o)", "pfsr"},
      {"$(Split,$(Append,o,s),$(Append,o,p),$(Append,o,f))$(Get,o)", "pfs"},
      {"$(Tokenize,$(Append,o,t),$(Append,o,d))$(Get,o)", "dt"},
  });
}

TEST(StringMacros, WrongArgumentCountsFailBeforeAnyArgumentIsEvaluated) {
  ExpectErrors({
      {"$(Length,a,b)", 3, "Length", 0},
      {"$(Length)", 3, "Length", 0},
      {"$(Lt)", 3, "Lt", 0},
      {"$(Cmp,a)", 3, "Cmp", 0},
      {"$(SwitchI,a)", 3, "SwitchI", 0},
      {"$(Find,a)", 3, "Find", 0},
      {"$(Find,a,b,1,2)", 3, "Find", 0},
      {"$(Mid,a)", 3, "Mid", 0},
      {"$(Insert,a,b)", 3, "Insert", 0},
      {"$(Replace,a,b,1)", 3, "Replace", 0},
      {"$(Group)", 3, "Group", 0},
      {"$(Groups,x)", 3, "Groups", 0},
      {"$(Match,a)", 3, "Match", 0},
      {"$(Subst,a,b)", 3, "Subst", 0},
      {"$(Split,a)", 3, "Split", 0},
      {"$(Tokenize,a)", 3, "Tokenize", 0},
      {"$(Join)", 3, "Join", 0},
      {"$(Reverse)", 3, "Reverse", 0},
  });
  // The Set stands in the first argument, so x would be 1 if evaluation began before the arguments
  // were counted.
  HostParser parser;
  EXPECT_TRUE(parser.ErrorOf("$(Length,$(Set,x,1),b)").has_value());
  EXPECT_EQ(parser.Variable("x"), "");
}

// Position 3 in abc is still accepted by Remove, as the table above shows; 4 and -1 are not. The
// exception is a std::out_of_range, which ErrorOf does not catch, so the test calls ExpandText
// directly.
TEST(StringMacros, RemovingOrReplacingPastTheEndFailsAndKeepsTheTextExpandedSoFar) {
  for (const char* call : {"$(Remove,abc,4,1)", "$(Remove,abc,-1,1)", "$(Replace,abc,X,5,1)"}) {
    SCOPED_TRACE(call);
    HostParser parser;
    // 9 is the length in bytes of the literal and must change with it.
    unicode::ustring text = UTF8ToUString("a$(Cat,b)", 9);
    text.append(unicode::ustring(call));
    try {
      parser.ExpandText(text);
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "pos > this->size()");
    }
    // The finished Cat call is already replaced by its result, while the failing call stays in the
    // text unexpanded.
    EXPECT_EQ(diesel_host_test::Utf8(text), std::string("ab") + call);
  }
}

// Both macros run on the same rows: ReplaceAll takes old and replacement as whole texts, Translate
// as lists of units to pair up.
TEST(StringMacros, ReplaceAllAndTranslateAgreeWithThePolicy) {
  // The texts are pasted into a call as they are, so a row must not hold a comma or a parenthesis,
  // which would change how the call is parsed.
  const struct {
    const char16_t* text;
    const char16_t* old;
    const char16_t* replacement;
  } cases[] = {
      {u"abab", u"ab", u"ba"}, {u"aab", u"ab", u"b"},  {u"aab", u"ab", u"ba"},   {u"xaabby", u"ab", u""},
      {u"a.b.c", u".", u"--"}, {u"aa", u"a", u"aa"},   {u"abab", u"ab", u"xaby"}, {u"abc", u"", u"x"},
      {u"", u"a", u"b"},       {u"bbba", u"ba", u"ab"}, {u"abcabc", u"ca", u"ac"},
  };
  for (const auto& c : cases) {
    for (const char* macro : {"ReplaceAll", "Translate"}) {
      const std::string call = std::string("$(") + macro + "," + diesel_host_test::Utf8(c.text) + "," +
                               diesel_host_test::Utf8(c.old) + "," + diesel_host_test::Utf8(c.replacement) + ")";
      SCOPED_TRACE(call);
      // The policy functions rewrite their first argument in place, so each round starts from a
      // new copy.
      unicode::ustring expected(c.text);
      if (std::string(macro) == "ReplaceAll") {
        Diesel::DieselPolicyWString::ReplaceAll(expected, c.old, c.replacement);
      } else {
        Diesel::DieselPolicyWString::Translate(expected, c.old, c.replacement);
      }
      HostParser parser;
      EXPECT_EQ(parser.Expand(call), diesel_host_test::Utf8(expected));
    }
  }
}

}  // namespace

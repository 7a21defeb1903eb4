/*
 * Pins the string primitives that Diesel::DieselPolicyWString offers as static functions, from
 * integer parsing to regular expressions. Table-driven suites run one test body over rows of case
 * structs, and the other tests call the functions directly. Functions such as Translate,
 * ReplaceAll and Upper edit the string passed in, so a test builds a String, calls the function
 * and compares the same object. Splitting and matching answer a RangeList of start and length
 * pairs. Bad positions are clamped, answered with -1 or 0, or refused by an exception, depending
 * on the function.
 */
#include "core/macro/diesel_policy.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>

#include "core/regex/cregexp.h"
#include "core/util/runtime_error.h"
#include "support/readable_text.h"

namespace {

using Policy = Diesel::DieselPolicyWString;
using String = unicode::ustring;
using RangeList = Policy::RangeList;
using vestamar::test::readableText;

struct IntegerCase {
  const char16_t* text;
  int radix;
  bool parsed;
  int32_t value;  // when parsed
};

// gtest finds this overload through the argument's namespace, so it has to stay beside
// IntegerCase; failures then show the text and radix rather than raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << readableText(c.text) << " radix " << c.radix; }

class ParseIntegerTable : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTable, ReadsSignedWrappingIntegers) {
  const IntegerCase& c = GetParam();
  // 4242 is a marker: when parsing fails, the output must keep what the caller had in it.
  int32_t value = 4242;
  EXPECT_EQ(Policy::ParseInteger(String(c.text), &value, c.radix), c.parsed);
  EXPECT_EQ(value, c.parsed ? c.value : 4242);
}

// Parsing stops at the first unit that is no digit in the radix, so "19" in radix 8 gives 1 and
// "0x10" in radix 10 gives 0. A lone minus sign counts as parsed with value 0, but a leading
// space, a plus sign or a full-width digit fails. Values wrap in 32 bits: 4294967297 is 2^32 + 1
// and reads as 1. "zz" in radix 36 is 35 * 36 + 35 = 1295.
INSTANTIATE_TEST_SUITE_P(
    ParseInteger, ParseIntegerTable,
    ::testing::Values(IntegerCase{u"12ab", 10, true, 12}, IntegerCase{u"ff", 16, true, 255},
                      IntegerCase{u"FF", 16, true, 255}, IntegerCase{u"-1", 10, true, -1},
                      IntegerCase{u"-", 10, true, 0}, IntegerCase{u"x", 10, false, 0},
                      IntegerCase{u"", 10, false, 0}, IntegerCase{u" 7", 10, false, 0},
                      IntegerCase{u"+7", 10, false, 0}, IntegerCase{u"7 ", 10, true, 7},
                      IntegerCase{u"0x10", 10, true, 0}, IntegerCase{u"19", 8, true, 1},
                      IntegerCase{u"101", 2, true, 5}, IntegerCase{u"zz", 36, true, 1295},
                      IntegerCase{u"65536", 10, true, 65536},
                      IntegerCase{u"2147483647", 10, true, 2147483647},
                      IntegerCase{u"2147483648", 10, true, INT32_MIN},
                      IntegerCase{u"4294967297", 10, true, 1}, IntegerCase{u"--5", 10, true, 0},
                      IntegerCase{u"\uFF11", 10, false, 0}));

TEST(ParseInteger, RadixOutsideTheRangeIsAnError) {
  int32_t value = 0;
  // 1 and 37 lie just outside the accepted radixes; the table above uses both ends, 2 and 36.
  EXPECT_THROW(Policy::ParseInteger(String(u"1"), &value, 1), std::invalid_argument);
  EXPECT_THROW(Policy::ParseInteger(String(u"1"), &value, 37), std::invalid_argument);
}

TEST(IsTrue, OnlyEmptyAndZeroAreFalse) {
  EXPECT_FALSE(Policy::IsTrue(String()));
  EXPECT_FALSE(Policy::IsTrue(String(u"0")));
  // Truth is decided on the text and not on a number, so "00" and "-0" are true although they
  // would parse as zero.
  for (const char16_t* text : {u"00", u" ", u"-0", u"false", u"1", u"0 "}) {
    EXPECT_TRUE(Policy::IsTrue(String(text))) << readableText(text);
  }
  String s;
  Policy::SetBool(s, true);
  EXPECT_TRUE(s == String(u"1"));
  Policy::SetBool(s, false);
  EXPECT_TRUE(s == String(u"0"));
}

struct SplitCase {
  const char16_t* text;
  const char16_t* separators;
  // Start and length of each run, in text order.
  RangeList expected;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << readableText(c.text) << " at " << readableText(c.separators);
}

class PolicySplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PolicySplitTable, NonEmptyRunsBetweenSeparators) {
  EXPECT_EQ(Policy::Split(String(GetParam().text), String(GetParam().separators)), GetParam().expected);
}

// Each unit of the separators splits by itself: "a;;b c;" breaks at ";" and at the space, leaving
// runs at 0, 3 and 5. Adjacent, leading and trailing separators yield no empty runs. Empty
// separators give an empty list, not the whole text as one run.
INSTANTIATE_TEST_SUITE_P(Split, PolicySplitTable,
                         ::testing::Values(SplitCase{u",a,,b", u",", {{1, 1}, {4, 1}}},
                                           SplitCase{u"a;;b c;", u"; ", {{0, 1}, {3, 1}, {5, 1}}},
                                           SplitCase{u"abc", u",", {{0, 3}}},
                                           SplitCase{u",,", u",", {}},
                                           SplitCase{u"", u",", {}},
                                           SplitCase{u"abc", u"", {}}));

// Shared by two suites that read it differently: Translate pairs the units of from and to by
// index, while ReplaceAll takes both as whole strings.
struct EditCase {
  const char16_t* text;
  const char16_t* from;
  const char16_t* to;
  const char16_t* expected;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << readableText(c.text) << " " << readableText(c.from) << " to " << readableText(c.to);
}

class TranslateTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(TranslateTable, ReplacesUnitsPairByPair) {
  String s(GetParam().text);
  Policy::Translate(s, String(GetParam().from), String(GetParam().to));
  EXPECT_TRUE(s == String(GetParam().expected));
}

// The pairs are applied one after another to the whole text, so a later pair sees what an earlier
// one wrote: "ab" becomes "bb" by a to b, then "aa" by b to a. Units without a partner, in either
// string, are ignored.
INSTANTIATE_TEST_SUITE_P(Translate, TranslateTable,
                         ::testing::Values(EditCase{u"abc", u"ab", u"xy", u"xyc"},
                                           EditCase{u"ab", u"ab", u"ba", u"aa"},
                                           EditCase{u"abab", u"ab", u"x", u"xbxb"},
                                           EditCase{u"abab", u"a", u"xy", u"xbxb"},
                                           EditCase{u"aaa", u"a", u"a", u"aaa"},
                                           EditCase{u"abc", u"", u"x", u"abc"}));

class ReplaceAllTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(ReplaceAllTable, RewritesFromTheStartUntilNoOccurrenceIsLeft) {
  String s(GetParam().text);
  Policy::ReplaceAll(s, String(GetParam().from), String(GetParam().to));
  EXPECT_TRUE(s == String(GetParam().expected)) << readableText(s.c_str());
}

// After a replacement the search starts over from the front: "abab" with "ab" to "ba" goes through
// "baab" and "baba" to "bbaa". When the replacement contains the searched text this could not end,
// so one pass is made and its output is not searched again: "aa" with "a" to "aa" stops at "aaaa".
INSTANTIATE_TEST_SUITE_P(
    ReplaceAll, ReplaceAllTable,
    ::testing::Values(EditCase{u"a.b.c", u".", u"--", u"a--b--c"},
                      EditCase{u"aab", u"ab", u"b", u"b"},        // shorter: searched again
                      EditCase{u"aaab", u"ab", u"b", u"b"},
                      EditCase{u"aab", u"ab", u"ba", u"baa"},
                      // An occurrence starting just before the replacement
                      // and ending inside it is found by searching from the start.
                      EditCase{u"abab", u"ab", u"ba", u"bbaa"},
                      EditCase{u"xaabby", u"ab", u"", u"xy"},     // removal joins neighbours
                      EditCase{u"xabcx", u"abc", u"y", u"xyx"},   // three units by one
                      EditCase{u"abcabc", u"abc", u"", u"", },
                      EditCase{u"aaaab", u"aab", u"a", u"aaa"},
                      EditCase{u"aa", u"a", u"aa", u"aaaa"},      // contains what it replaces: one pass
                      EditCase{u"abab", u"ab", u"abab", u"abababab"},
                      EditCase{u"abab", u"ab", u"xaby", u"xabyxaby"},
                      EditCase{u"aXa", u"a", u"a", u"aXa"},
                      EditCase{u"abc", u"", u"x", u"abc"},        // empty find: nothing
                      EditCase{u"", u"a", u"b", u""},
                      EditCase{u"abc", u"abcd", u"x", u"abc"}));

// Counts what a rewrite spends and throws past a limit.
class CountingBudget final : public Diesel::DieselWorkBudget {
 public:
  explicit CountingBudget(uint64_t limit) : limit_(limit) {}
  void SpendUnits(uint64_t units) override {
    spent += units;
    // The charge is added before the test, and spending exactly the limit is still allowed.
    if (spent > limit_) throw std::runtime_error("budget spent");
  }
  uint64_t spent = 0;

 private:
  uint64_t limit_;
};

TEST(ReplaceAll, AQuadraticRewriteThatEndsCompletes) {
  // Swapping "ab" for "ba" over "abab..." needs about n^2/8 replacements.
  std::u16string pairs;
  for (int i = 0; i < 1500; ++i) pairs += u"ab";
  String s(pairs.c_str());
  // 2^26 is about 67 million, far above the 2,251,500 units this rewrite costs, so the budget must
  // not interfere.
  CountingBudget budget(uint64_t{1} << 26);
  Policy::ReplaceAll(s, String(u"ab"), String(u"ba"), budget);
  EXPECT_TRUE(s == String(String(1500, u'b') + String(1500, u'a')));
  // Each replacement moves one "a" past one "b". The first "a" has 1500 of them to its right, the
  // next 1499, and so on, which sums to 1500 * 1501 / 2 = 1,125,750 replacements.
  EXPECT_EQ(budget.spent, uint64_t{2} * 1500 * 1501 / 2);  // two units per replacement
}

TEST(ReplaceAll, ARewriteThatNeverEndsStopsAtTheBudgetAndKeepsTheText) {
  String s(u"aab");
  CountingBudget budget(10000);
  // "aab" turns into "abbaa" and then "bbaabaa", which contains "aab" again, so the rewrite has no
  // end. The throw must leave the caller's string as it was, not half rewritten.
  EXPECT_THROW(Policy::ReplaceAll(s, String(u"ab"), String(u"bbaa"), budget), std::runtime_error);
  EXPECT_TRUE(s == String(u"aab"));
}

// A replacement containing the searched text takes the one-pass route, which has to charge the
// budget as well; 1000 occurrences exceed 100 units.
TEST(ReplaceAll, TheOnePassRewriteSpendsToo) {
  String s(String(1000, u'a'));
  CountingBudget budget(100);
  EXPECT_THROW(Policy::ReplaceAll(s, String(u"a"), String(u"aa"), budget), std::runtime_error);
  EXPECT_EQ(s.size(), 1000u);
}

// A string that ends first counts as having a 0 unit there, so "abc" against "ab" answers 99, the
// code of "c". Ignoring case can turn the order around: "B" is below "a" by 31 as a unit but above
// it as a letter.
TEST(Compare, AnswersTheDifferenceOfTheFirstDifferingUnits) {
  EXPECT_EQ(Policy::Compare(String(u"a"), String(u"c")), -2);
  EXPECT_EQ(Policy::Compare(String(u"abc"), String(u"ab")), 99);
  EXPECT_EQ(Policy::Compare(String(u"ab"), String(u"abc")), -99);
  EXPECT_EQ(Policy::Compare(String(u"x"), String(u"x")), 0);
  EXPECT_EQ(Policy::Compare(String(u"B"), String(u"a")), -31);
  EXPECT_GT(Policy::Compare(String(u"\uFFFF"), String(u"a")), 0) << "units compare unsigned";
  EXPECT_EQ(Policy::CompareNoCase(String(u"ABC"), String(u"abd")), -1);
  EXPECT_EQ(Policy::CompareNoCase(String(u"\u00C9t\u00E9"), String(u"\u00E9T\u00C9")), 0);
  EXPECT_GT(Policy::CompareNoCase(String(u"B"), String(u"a")), 0);
}

TEST(CaseMapping, UnicodeLettersUnitByUnit) {
  String s(u"aBc \u00E9\u00DF\u03C3\u0444 1");
  Policy::Upper(s);
  EXPECT_TRUE(s == String(u"ABC \u00C9\u00DF\u03A3\u0424 1")) << "sharp s keeps its length";
  Policy::Lower(s);
  EXPECT_TRUE(s == String(u"abc \u00E9\u00DF\u03C3\u0444 1"));
  // U+10400 has a lower-case form, but each surrogate is mapped alone and has none, so the pair
  // passes through unchanged.
  String pair(u"\U00010400");  // a letter outside the basic plane: halves stay
  Policy::Lower(pair);
  EXPECT_TRUE(pair == String(u"\U00010400"));
}

// Both trims leave a text of nothing but white space untouched instead of emptying it, unlike
// CStringW's trims.
TEST(Trim, WhiteSpaceOnlyTextStays) {
  String spaces(u"   ");
  Policy::TrimRight(spaces);
  EXPECT_TRUE(spaces == String(u"   "));
  Policy::TrimLeft(spaces);
  EXPECT_TRUE(spaces == String(u"   "));
  String s(u"\t a b \r\n");
  Policy::TrimRight(s);
  EXPECT_TRUE(s == String(u"\t a b"));
  Policy::TrimLeft(s);
  EXPECT_TRUE(s == String(u"a b"));
  String nbsp(u"\u00A0a\u00A0");
  Policy::TrimLeft(nbsp);
  Policy::TrimRight(nbsp);
  EXPECT_TRUE(nbsp == String(u"\u00A0a\u00A0")) << "only the four units trim";
}

TEST(Positions, SearchesAnswerMinusOneOutsideTheText) {
  const String s(u"abcabc");
  EXPECT_EQ(Policy::Find(s, String(u"c"), 0), 2);
  EXPECT_EQ(Policy::Find(s, String(u"c"), 3), 5);
  // An empty search text is found at the start position itself, up to and including the length;
  // from 7 on the start is outside.
  EXPECT_EQ(Policy::Find(s, String(), 6), 6);
  EXPECT_EQ(Policy::Find(s, String(u"a"), 7), -1);
  EXPECT_EQ(Policy::Find(s, String(u"a"), -1), -1);
  // A start of -1 means from the end. Otherwise the start is the last position at which a match
  // may begin, and 99 is cut to the length, 6.
  EXPECT_EQ(Policy::ReverseFind(s, String(u"c"), -1), 5);
  EXPECT_EQ(Policy::ReverseFind(s, String(u"c"), 4), 2);
  EXPECT_EQ(Policy::ReverseFind(s, String(u"c"), 1), -1);
  EXPECT_EQ(Policy::ReverseFind(s, String(), 99), 6);
  EXPECT_EQ(Policy::FindOneOf(s, String(u"xc"), 0), 2);
  EXPECT_EQ(Policy::FindOneOf(s, String(), 0), -1);
  EXPECT_EQ(Policy::FindOneOf(s, String(u"a"), -2), -1);
  EXPECT_EQ(Policy::CharAt(s, 1), u'b');
  EXPECT_EQ(Policy::CharAt(s, 6), 0);
  EXPECT_EQ(Policy::CharAt(s, -1), 0);
  EXPECT_EQ(Policy::Length(s), 6);
}

TEST(Editing, MidClampsAndEraseChecks) {
  const String s(u"abcdef");
  String out(u"old");
  Policy::Mid(s, out, 2, 3);
  EXPECT_TRUE(out == String(u"cde"));
  // A negative start becomes 0 and the count stays whole, so two units come back.
  Policy::Mid(s, out, -3, 2);
  EXPECT_TRUE(out == String(u"ab"));
  Policy::Mid(s, out, 9, 2);
  EXPECT_TRUE(out.empty());
  // A negative count gives an empty result here, whereas Erase below takes -1 as up to the end.
  Policy::Mid(s, out, 2, -1);
  EXPECT_TRUE(out.empty());
  Policy::Mid(s, out, 4, 100);
  EXPECT_TRUE(out == String(u"ef"));

  String t(u"abc");
  Policy::Insert(t, String(u"X"), 1);
  EXPECT_TRUE(t == String(u"aXbc"));
  // Insert clamps: 99 appends and -5 puts the text in front.
  Policy::Insert(t, String(u"Y"), 99);
  Policy::Insert(t, String(u"Z"), -5);
  EXPECT_TRUE(t == String(u"ZaXbcY"));

  String r(u"abcdef");
  Policy::Replace(r, String(u"XY"), 1, 3);
  EXPECT_TRUE(r == String(u"aXYef"));
  Policy::Erase(r, 1, -1);
  EXPECT_TRUE(r == String(u"a"));
  // A position equal to the size is still valid and erases nothing; one further throws.
  Policy::Erase(r, 1, 1);
  EXPECT_TRUE(r == String(u"a"));
  // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
  try {
    Policy::Erase(r, 2, 1);
    FAIL() << "erased past the end";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "pos > this->size()");
  }
  EXPECT_THROW(Policy::Replace(r, String(u"x"), -1, 1), std::out_of_range);
}

TEST(Building, FillSetCharAndAscii) {
  String s(u"x");
  // Fill replaces the old text rather than adding to it, and a negative count leaves it empty.
  Policy::Fill(s, u'-', 3);
  EXPECT_TRUE(s == String(u"---"));
  Policy::Fill(s, u'-', -1);
  EXPECT_TRUE(s.empty());
  const char16_t unit = u'q';
  Policy::SetChar(s, &unit);
  EXPECT_TRUE(s == String(u"q"));
  Policy::SetChar(s, static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(s.empty());
  Policy::PushBack(s, u'a');
  Policy::Append(s, String(u"bc"));
  Policy::Reverse(s);
  EXPECT_TRUE(s == String(u"cba"));
  EXPECT_TRUE(Policy::Clear(s).empty());
  // Bytes above 0x7F become "?" and are not decoded.
  EXPECT_TRUE(Policy::FromAscii("a\xE9z") == String(u"a?z"));
  EXPECT_TRUE(Policy::FromAscii(nullptr).empty());
  EXPECT_EQ(Policy::AsciiChar('\x80'), u'?');
  EXPECT_EQ(Policy::AsciiChar('A'), u'A');
}

TEST(RegularExpressions, FirstMatchWithGroups) {
  // The whole match comes first, then the groups in order: "xyz123" at 0, "xyz" at 0 and "123" at
  // 3.
  EXPECT_EQ(Policy::Match(String(u"xyz123uvw"), String(u"([a-z]+)([0-9]+)"), 0),
            (RangeList{{0, 6}, {0, 3}, {3, 3}}));
  EXPECT_TRUE(Policy::Match(String(u"ABC"), String(u"b"), 0).empty());
  EXPECT_EQ(Policy::Match(String(u"ABC"), String(u"b"), REGEXP_IGNORECASE), (RangeList{{1, 1}}));
  EXPECT_TRUE(Policy::Match(String(), String(u"x*"), 0).empty()) << "an empty subject never matches";
  EXPECT_THROW(Policy::Match(String(u"a"), String(u"(a"), 0), util::RuntimeError);
}

TEST(RegularExpressions, AllMatchesEndOnEmptyMatches) {
  EXPECT_EQ(Policy::FindAllMatches(String(u"a1b22"), String(u"[0-9]+"), 0), (RangeList{{1, 1}, {3, 2}}));
  // An empty match moves the search on by one unit, and the search stops at the end of the text,
  // so there is no match at 3.
  EXPECT_EQ(Policy::FindAllMatches(String(u"abc"), String(u"x*"), 0), (RangeList{{0, 0}, {1, 0}, {2, 0}}));
  // Later searches still see the whole subject, so "^" does not match again at 1 or 2.
  EXPECT_EQ(Policy::FindAllMatches(String(u"aaa"), String(u"^a"), 0), (RangeList{{0, 1}}));
  EXPECT_EQ(Policy::FindAllMatches(String(u"aAa"), String(u"a"), REGEXP_IGNORECASE),
            (RangeList{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_TRUE(Policy::FindAllMatches(String(), String(u"x*"), 0).empty());
}

TEST(RegularExpressions, ReplaceMatchesAndRanges) {
  String s(u"a1b22");
  Policy::ReplaceMatches(s, String(u"[0-9]+"), String(u"#"), 0);
  EXPECT_TRUE(s == String(u"a#b#"));
  String empty(u"abc");
  Policy::ReplaceMatches(empty, String(u"x*"), String(u"-"), 0);
  EXPECT_TRUE(empty == String(u"-a-b-c"));
  String ranges(u"abcdef");
  // {-1, 0} and {50, 2} are skipped, and {4, 9} is cut to the last two units, so "a" and "ef" are
  // each replaced by "_".
  Policy::ReplaceRanges(ranges, String(u"_"), RangeList{{0, 1}, {-1, 0}, {4, 9}, {50, 2}});
  EXPECT_TRUE(ranges == String(u"_bcd_")) << "ranges past the end are skipped or cut";
}

}  // namespace

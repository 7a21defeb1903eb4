#include "diesel/scheme/diesel_scheme.h"

#include <gtest/gtest.h>

#include <string>

#include "diesel/diesel_test_util.h"

namespace {

using diesel_test::U;
using diesel_test::Utf8;

std::string Removed(const char* text) {
  unicode::ustring units(text);
  CDieselScheme::RemoveWhitespace(units);
  return Utf8(units);
}

std::string Escaped(const char* text) {
  unicode::ustring units(text);
  CDieselScheme::EscapeForDiesel(units);
  return Utf8(units);
}

TEST(DieselSchemeText, RemovesLayoutWhitespaceOnly) {
  EXPECT_EQ(Removed("$(Field,\n\t  1)\r\n"), "$(Field,1)");
  unicode::ustring noBreak(u"a\u00A0\u2003b");  // other spaces are text
  CDieselScheme::RemoveWhitespace(noBreak);
  EXPECT_EQ(noBreak, unicode::ustring(u"a\u00A0\u2003b"));
  EXPECT_EQ(Removed(""), "");
}

TEST(DieselSchemeText, EscapesDefinitionText) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a(b),c$", "a$(lpar)b$(rpar)$(comma)c$(dollar)"},
      // The second "(" is found behind the ")" of the first one's call.
      {"((x", "$(lpar)$(lpar)x"},
      // The search resumes behind a replacement, where the second "(" has
      // no unit before it.
      {"f((x", "f$(lpar)(x"},
      {"a$b", "a$b"},
      // A call written in the definition stays a call.
      {"$(Field,1)", "$(Field$(comma)1$(rpar)"},
      {"$", "$(dollar)"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Escaped(c.text), c.expected);
  }
}

TEST(DieselSchemeParseMethods, KeepsPatternsAndStripsMaps) {
  CDieselScheme scheme;
  scheme.AddParseMethod(u"(\\d+) (\\d+)", u"$(Group,\n  1)", true);
  scheme.AddParseMethod(u"-(\\d+)", u"$(Group, 1)", false);
  scheme.SetRenderTemplate(U("$(Field, 1)\n  $(Field,2)"));
  EXPECT_EQ(scheme.GetParseMethodCount(), 1);
  EXPECT_EQ(Utf8(scheme.GetRenderTemplate()), "$(Field,1)$(Field,2)");

  QelUtil::CStringW pattern;
  QelUtil::CStringW map;
  ASSERT_TRUE(scheme.GetParseStartMethod(0, pattern, map));
  EXPECT_EQ(Utf8(pattern), "(\\d+) (\\d+)");
  EXPECT_EQ(Utf8(map), "$(Group,1)");
  ASSERT_TRUE(scheme.GetParseEndMethod(0, pattern, map));
  EXPECT_EQ(Utf8(pattern), "-(\\d+)");
  for (const int32_t index : {-1, 1, INT32_MIN, INT32_MAX}) {
    EXPECT_FALSE(scheme.GetParseStartMethod(index, pattern, map)) << index;
    EXPECT_FALSE(scheme.GetParseEndMethod(index, pattern, map)) << index;
  }
}

// A scheme with the titles of the table "books" in the given (form,
// language) entries, titles 1..3 named <form>-<language>-<number>.
void AddBooks(CDieselScheme& scheme, const char* form, const char* language) {
  for (int number = 1; number <= 3; ++number) {
    const std::string title = std::string(form) + "-" + language + "-" + std::to_string(number);
    scheme.AddTitle(U("books"), U(form), number, U(title.c_str()), U(language));
  }
}

std::string Title(const CDieselScheme& scheme, const char* table, const char* forms, const char* language,
                  int32_t number) {
  return Utf8(scheme.LookUpTitle(U(table), U(forms), U(language), number));
}

TEST(DieselSchemeTitles, StoresTitlesByNumberFromOne) {
  for (const bool tableExisted : {false, true}) {
    SCOPED_TRACE(tableExisted);
    CDieselScheme scheme;
    if (tableExisted) scheme.AddTitle(U("months"), U("long"), 1, U("other"), U("de"));
    scheme.AddTitle(U("months"), U("long"), 3, U("March"), U("en"));
    scheme.AddTitle(U("months"), U("long"), 1, U("January"), U("en"));
    scheme.AddTitle(U("months"), U("long"), 2, U("February"), U("en"));
    EXPECT_EQ(Title(scheme, "months", "long", "en", 1), "January");
    EXPECT_EQ(Title(scheme, "months", "long", "en", 2), "February");
    EXPECT_EQ(Title(scheme, "months", "long", "en", 3), "March");
  }
}

TEST(DieselSchemeTitles, ClampsNumbersToTheTitlesThereAre) {
  CDieselScheme scheme;
  AddBooks(scheme, "short", "en");
  const struct {
    int32_t number;
    const char* expected;
  } cases[] = {{0, "short-en-1"}, {-5, "short-en-1"}, {INT32_MIN, "short-en-1"},
               {2, "short-en-2"}, {4, "short-en-3"}, {INT32_MAX, "short-en-3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Title(scheme, "books", "short", "en", c.number), c.expected) << c.number;
  }
}

TEST(DieselSchemeTitles, RefusesNumbersThatNoTitleCanHave) {
  CDieselScheme scheme;
  // A definition's number is an array size: a huge one must not reserve it.
  EXPECT_FALSE(scheme.AddTitle(U("t"), U("f"), 0, U("zero"), U("")));
  EXPECT_FALSE(scheme.AddTitle(U("t"), U("f"), -1, U("minus"), U("")));
  EXPECT_FALSE(scheme.AddTitle(U("t"), U("f"), CDieselScheme::kMaxTitleNumber + 1, U("far"), U("")));
  EXPECT_EQ(Title(scheme, "t", "f", "", 1), "");
  EXPECT_TRUE(scheme.AddTitle(U("t"), U("f"), CDieselScheme::kMaxTitleNumber, U("last"), U("")));
  EXPECT_EQ(Title(scheme, "t", "f", "", CDieselScheme::kMaxTitleNumber), "last");
  EXPECT_EQ(Title(scheme, "t", "f", "", 1), "");  // a gap
}

TEST(DieselSchemeTitles, ChoosesLanguageThenForm) {
  CDieselScheme scheme;
  AddBooks(scheme, "short", "en");
  AddBooks(scheme, "long", "en");
  AddBooks(scheme, "short", "de");
  const struct {
    const char* forms;
    const char* language;
    const char* expected;
  } cases[] = {
      {"long short", "de", "short-de-2"},
      // The first candidate in table order, whatever the order of the forms.
      {"long short", "en", "short-en-2"},
      {"short long", "en", "short-en-2"},
      {"long", "en", "long-en-2"},
      {"  long  ", "en-US", "long-en-2"},
      // No form asked for, or none there: the first entry in the language.
      {"", "en", "short-en-2"},
      {"tiny", "de", "short-de-2"},
      {"long", "de", "short-de-2"},
      // A language without entries: the first entry's language, en.
      {"long", "fr", "long-en-2"},
      {"", "fr", "short-en-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.forms) + "/" + c.language);
    EXPECT_EQ(Title(scheme, "books", c.forms, c.language, 2), c.expected);
  }
}

TEST(DieselSchemeTitles, EmptyTitleOfARequestedFormFallsBack) {
  CDieselScheme scheme;
  scheme.AddTitle(U("books"), U("short"), 1, U("Gen"), U("en"));
  scheme.AddTitle(U("books"), U("short"), 2, U("Exo"), U("en"));
  scheme.AddTitle(U("books"), U("long"), 2, U("Exodus"), U("en"));
  // The long form has no first title: the first entry in the language does.
  EXPECT_EQ(Title(scheme, "books", "long", "en", 1), "Gen");
  EXPECT_EQ(Title(scheme, "books", "long", "en", 2), "Exodus");
}

TEST(DieselSchemeTitles, TableNamesExactForTitlesAndFreeOfCaseForNumbers) {
  CDieselScheme scheme;
  scheme.AddTitle(U("Books"), U("long"), 1, U("Genesis"), U("en"));
  EXPECT_EQ(Title(scheme, "Books", "long", "en", 1), "Genesis");
  EXPECT_EQ(Title(scheme, "books", "long", "en", 1), "");
  EXPECT_EQ(Title(scheme, "missing", "long", "en", 1), "");

  uint32_t score = CDieselScheme::kNoScore;
  EXPECT_EQ(scheme.LookUpTitleIndex(U("BOOKS"), U("genesis"), score), 1);
  EXPECT_EQ(score, 100u);
  score = CDieselScheme::kNoScore;
  EXPECT_EQ(scheme.LookUpTitleIndex(U("chapters"), U("genesis"), score), 0);
  EXPECT_EQ(score, CDieselScheme::kNoScore);  // left alone
}

struct IndexCase {
  const char* text;
  int32_t number;
  uint32_t score;
};

void ExpectIndexes(const CDieselScheme& scheme, std::initializer_list<IndexCase> cases) {
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t score = CDieselScheme::kNoScore;
    EXPECT_EQ(scheme.LookUpTitleIndex(U("books"), U(c.text), score), c.number);
    EXPECT_EQ(score, c.score);
  }
}

TEST(DieselSchemeTitleIndex, ExactThenPrefixOrSimilarity) {
  CDieselScheme scheme;
  scheme.AddTitle(U("books"), U("long"), 1, U("Genesis"), U("en"));
  scheme.AddTitle(U("books"), U("long"), 2, U("Exodus"), U("en"));
  scheme.AddTitle(U("books"), U("short"), 1, U("Gen"), U("en"));
  ExpectIndexes(scheme, {
                            {"gen", 1, 100},  // equals the lower-cased "Gen"
                            {"GENESIS", 1, 100},
                            // Prefix 100 * 3 / 6 = 50; similarity 2 * 3 / 9 = 67 wins.
                            {"exo", 2, 67},
                            // Prefix 100 * 5 / 6 = 83, similarity 2 * 5 / 11 = 91.
                            {"exodu", 2, 91},
                            {"", 0, 0},
                            {"qqq", 0, 0},
                        });
}

TEST(DieselSchemeTitleIndex, TiesGoToTheFirstEntryAndItsHighestPosition) {
  CDieselScheme scheme;
  // "ab" begins all four titles equally (100 * 2 / 3 = 66); the similarity
  // (2 * 2 / 5 = 80) is the same for all four too.
  scheme.AddTitle(U("books"), U("one"), 1, U("abc"), U(""));
  scheme.AddTitle(U("books"), U("one"), 2, U("abd"), U(""));
  scheme.AddTitle(U("books"), U("two"), 3, U("abe"), U(""));
  scheme.AddTitle(U("books"), U("two"), 4, U("abf"), U(""));
  ExpectIndexes(scheme, {{"ab", 2, 80}});
  // An equal title in both entries: the first entry's.
  scheme.AddTitle(U("books"), U("two"), 1, U("abd"), U(""));
  ExpectIndexes(scheme, {{"abd", 2, 100}});
}

TEST(DieselSchemeTitleIndex, EmptyTextNamesNoGap) {
  CDieselScheme scheme;
  scheme.AddTitle(U("books"), U("long"), 3, U("Leviticus"), U("en"));
  // Titles 1 and 2 were never set; the empty text must not name them.
  ExpectIndexes(scheme, {{"", 0, 0}, {"lev", 3, 50}});
}

TEST(DieselSchemeTitleIndex, LatestTableOfANameWins) {
  CDieselScheme scheme;
  scheme.AddTitle(U("Books"), U("long"), 1, U("First"), U(""));
  scheme.AddTitle(U("BOOKS"), U("long"), 2, U("Second"), U(""));
  // Two tables (names are stored exactly); the latter answers for both.
  uint32_t score = 0;
  EXPECT_EQ(scheme.LookUpTitleIndex(U("books"), U("second"), score), 2);
  EXPECT_EQ(score, 100u);
  scheme.LookUpTitleIndex(U("books"), U("first"), score);
  EXPECT_LT(score, 100u);
}

}  // namespace

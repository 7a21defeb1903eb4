#include "core/unicode/case_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string lower(std::u16string text) {
  text.push_back(u'\0');  // room check: the terminator must survive
  WideStrLowerInPlace(text.data());
  EXPECT_EQ(0, text.back());
  text.pop_back();
  return text;
}

std::u16string upper(std::u16string text) {
  text.push_back(u'\0');
  WideStrUpperInPlace(text.data());
  EXPECT_EQ(0, text.back());
  text.pop_back();
  return text;
}

}  // namespace

TEST(CaseMapping, InPlace) {
  struct Case {
    std::u16string text, lower, upper;
  } cases[] = {
      {u"Hello World", u"hello world", u"HELLO WORLD"},
      {u"\u00C9cole", u"\u00E9cole", u"\u00C9COLE"},
      {u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3", u"\u0391\u0392\u0393"},
      // Final sigma: the full mapping looks at the context.
      {u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2", u"\u039F\u0394\u039F\u03A3"},
      // The root locale, not Turkish: 'i' upper-cases to plain 'I'.
      {u"istanbul", u"istanbul", u"ISTANBUL"},
      // Sharp s would become "SS": too long for the buffer, so it stays.
      {u"stra\u00DFe", u"stra\u00DFe", u"STRA\u00DFE"},
      // Supplementary letters (Deseret) map as pairs.
      {u"\xD801\xDC00", u"\xD801\xDC28", u"\xD801\xDC00"},
      // A lone surrogate is left alone.
      {u"a\xD800" u"b", u"a\xD800" u"b", u"A\xD800" u"B"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lower, lower(c.text));
    EXPECT_EQ(c.upper, upper(c.text));
  }
  EXPECT_EQ(nullptr, WideStrLowerInPlace(nullptr));
  EXPECT_EQ(nullptr, WideStrUpperInPlace(nullptr));
  char16_t text[] = u"Ab";
  EXPECT_EQ(text, WideStrUpperInPlace(text));
}

TEST(CaseMapping, CompareNoCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    uint32_t n;
    int expected;
  } cases[] = {
      {u"ABCx", u"abcy", 3, 0},
      {u"ABCx", u"abcy", 4, -1},
      {u"abcy", u"ABCx", 4, 1},
      {u"Stra\u00DFe", u"STRASSE", 0xFFFFFFFF, 0},  // full case folding
      {u"report.VSF", u".vsf", 0xFFFFFFFF, 1},
      {u".VSF", u".vsf", 4, 0},
      {u"", nullptr, 0xFFFFFFFF, 0},
      {u"a", u"", 0xFFFFFFFF, 1},
      {u"abc", u"ABD", 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, WideStrNCompareNoCase(c.a, c.b, c.n)) << c.n;
  }
}

TEST(UStrCompareNoCase, LowerCasesEachUnitSimply) {
  const struct {
    std::u16string_view a;
    std::u16string_view b;
    int sign;
  } cases[] = {
      {u"Books", u"bOOKS", 0},
      {u"", u"", 0},
      {u"\u0130", u"i", 0},             // simple mapping of dotted capital I
      {u"\u00C9t\u00C9", u"\u00E9t\u00E9", 0},
      {u"STRASSE", u"stra\u00DFe", -1},  // no full folding: "ss" stays two units
      {u"abc", u"abd", -1},
      {u"ab", u"abc", -1},
      {u"ABC", u"ab", 1},
      {u"\xD800x", u"\xD800X", 0},  // a lone surrogate stays as it is
  };
  for (const auto& c : cases) {
    const int result = UStrCompareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << static_cast<int>(&c - cases);
  }
}

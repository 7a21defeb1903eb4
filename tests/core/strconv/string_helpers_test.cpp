/*
 * Checks four small text helpers with fixed inputs: a similarity percentage for two strings, the
 * cut of a string by a range, the appending of an 8-bit literal to 16-bit text, and the reading of
 * xml:lang from an element. The cases lean on the edges: null and empty input, ranges that do not
 * fit, bytes above 0x7F. The 16-bit results pass through unitsOf, so that whole strings are
 * compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/strconv/append_literal.h"
#include "core/strconv/range_text.h"
#include "core/strconv/string_similarity.h"
#include "core/strconv/xml_lang.h"
#include "core/xml/xml_dom.h"

using unicode::ustring;

namespace {

// The size is passed along, so a null unit inside the text would count in the comparison instead
// of ending it.
std::u16string unitsOf(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

TEST(StringSimilarity, RatcliffObershelpPercentages) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int percent;
  };
  // The percentage is 200 * matched units / both lengths together, rounded: 1400 / 18 = 77.8 gives
  // 78. Two empty texts give 0, not 100.
  const Case cases[] = {
      {u"abc", u"abc", 100},
      {u"abc", u"xyz", 0},
      {u"abcd", u"abed", 75},   // runs "ab" and "d": 2 * 3 * 100 / 8
      {u"a", u"", 0},
      {u"", u"", 0},
      {u"ab", u"abc", 80},      // 4 of 5, rounded
      {u"abc", u"ab", 80},
      {u"WIKIMEDIA", u"WIKIMANIA", 78},  // "WIKIM", "IA": 14 / 18
      {u"xabcx", u"abc", 75},   // 6 of 8
      {u"abcxyz", u"xyzabc", 50},  // "abc" first; nothing pairs on its right and left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.percent, StringSimilarity(c.a, c.b)) << std::u16string(c.a).size() << " vs " << std::u16string(c.b).size();
  }
  EXPECT_EQ(0, StringSimilarity(nullptr, u"abc"));
  EXPECT_EQ(0, StringSimilarity(u"abc", nullptr));
}

TEST(StringSimilarity, FirstLongestRunWinsTies) {
  // "ab" and "cd" tie; taking "ab" first leaves "cd" on the right of both.
  EXPECT_EQ(100, StringSimilarity(u"abcd", u"abcd"));
  // Taking "ab" (the first found) leaves "cd" left of it in b but right of it
  // in a, so only "ab" counts: 4 of 8.
  EXPECT_EQ(50, StringSimilarity(u"abcd", u"cdab"));
}

TEST(GetRangeText, TakesTheMatchedUnits) {
  // The pair is location and length: {1, 3} takes three units from index 1; as start and end it
  // would give "el".
  const ustring hello(u"hello");
  EXPECT_EQ(u"ell", unitsOf(GetRangeText(hello, {1, 3})));
  EXPECT_EQ(u"hello", unitsOf(GetRangeText(hello, {0, 5})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {-1, 3})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {5, 1})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {2, 0})));
}

TEST(GetRangeText, RangesOutsideTheTextGiveNoMoreThanTheText) {
  const ustring hello(u"hello");
  // Only 3 units are left from index 2, so the length 100 is cut to 3.
  EXPECT_EQ(u"llo", unitsOf(GetRangeText(hello, {2, 100})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {-7, 3})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(hello, {1, -3})));
  EXPECT_EQ(u"", unitsOf(GetRangeText(ustring(), {0, 1})));
}

TEST(AppendLiteral, WidensEachByteAsSigned) {
  ustring s(u"x");
  AppendLiteral(s, "/Users/");
  EXPECT_EQ(u"x/Users/", unitsOf(s));
  AppendLiteral(s, "Vestamar ZKT");
  EXPECT_EQ(u"x/Users/Vestamar ZKT", unitsOf(s));
  ustring high;
  // As a signed byte 0xE9 is -23, which widens to 0xFFE9 and not to 0x00E9.
  AppendLiteral(high, "\xE9");
  EXPECT_EQ(std::u16string(1, char16_t{0xFFE9}), unitsOf(high));
}

TEST(GetXmlLang, ReadsTheStandardAttributeOnly) {
  std::string text =
      "<r xmlns:other='urn:other'><a xml:lang='el-GR'/><b lang='de'/><c other:lang='fr'/>"
      "<d xml:lang='\xC3\xA9s'/></r>";
  std::vector<char> buffer(text.begin(), text.end());
  XmlDom::XmlDocument doc = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
  ASSERT_FALSE(doc.IsNull());
  auto element = [&](const char* path) { return XmlDom::XmlElement(doc.SelectSingleNode(path)); };
  EXPECT_EQ(u"el-GR", unitsOf(GetXmlLang(element("/r/a"))));
  EXPECT_EQ(u"", unitsOf(GetXmlLang(element("/r/b"))));
  EXPECT_EQ(u"", unitsOf(GetXmlLang(element("/r/c"))));
  EXPECT_EQ(u"\u00E9s", unitsOf(GetXmlLang(element("/r/d"))));
  // A null element is allowed and reads as no language.
  EXPECT_EQ(u"", unitsOf(GetXmlLang(XmlDom::XmlElement())));
}

}  // namespace

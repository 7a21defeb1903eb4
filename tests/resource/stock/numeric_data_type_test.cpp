/*
 * Checks the value class that reads a dotted reference text into a name and up to 16 numbered
 * levels, each decimal, Roman or in letters. Parsing is checked first, because the other tests
 * build their values with it and read results back by rendering them. Steps then change the last
 * level, append one or remove one, either in place or into a second object that leaves the source
 * alone. The last test covers cutting, comparing and the levels that render in an unusual way.
 */
#include "resource/stock/numeric_data_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ResUtil::CNumericDataType;

// Keeps the low byte of each unit, which is enough for the ASCII texts used here.
std::string NarrowText(const unicode::ustring& text) {
  std::string out;
  for (const char16_t unit : text.view()) out.push_back(static_cast<char>(unit));
  return out;
}

struct Level {
  std::int32_t value;
  CNumericDataType::LevelKind kind;
};

// The count is asserted first so that the loop runs only over levels both sides have. A failed
// ASSERT returns from this helper alone; the calling test goes on.
void ExpectLevels(const CNumericDataType& value, const std::vector<Level>& levels) {
  ASSERT_EQ(value.GetLevelCount(), levels.size());
  for (std::uint32_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(value.GetLevel(i), levels[i].value) << "level " << i;
    EXPECT_EQ(value.GetLevelKind(i), levels[i].kind) << "level " << i;
  }
}

TEST(NumericDataType, ParsesNamesAndLevels) {
  using K = CNumericDataType;
  // One level more than is kept: the parse succeeds and the 17th is dropped.
  const std::u16string seventeen = u"x.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17";
  struct Case {
    std::u16string text;
    // With this set, lower-case letters are read as digits from 1 to 26 in base 27, so "aa" is 1 *
    // 27 + 1 = 28 and "ab" is 29; a capital gives no level. Without it, letters are tried as Roman
    // numerals.
    bool alphanumeric;
    bool parsed;
    const char* name;
    // Decimal values wrap at 32 bits, and a negative result becomes the largest value: 2147483648
    // turns negative and gives 2147483647, while 4294967297 is 2^32 + 1 and gives 1.
    std::vector<Level> levels;
    const char* rendered;
  } const cases[] = {
      {u"bible", false, true, "bible", {}, "bible"},
      {u".1", false, true, "", {{1, K::kDecimal}}, ".1"},
      {u"", false, false, "", {}, ""},
      {u"x.IV", false, true, "x", {{4, K::kUpperRoman}}, "x.IV"},
      {u"x.iv", false, true, "x", {{4, K::kLowerRoman}}, "x.iv"},
      {u"x.XL", false, true, "x", {{40, K::kUpperRoman}}, "x.XL"},
      {u"x.3.b", false, true, "x", {{3, K::kDecimal}}, "x.3"},
      {u"x.3a.2", false, true, "x", {{3, K::kDecimal}}, "x.3"},  // 'a' is no numeral: reading stops
      {u"x.3c.2", false, true, "x", {{3, K::kDecimal}, {2, K::kDecimal}}, "x.3.2"},  // digits win over letters
      {u"x.a.b", true, true, "x", {{1, K::kLetters}, {2, K::kLetters}}, "x.a.b"},
      {u"x.aa", true, true, "x", {{28, K::kLetters}}, "x.aa"},
      {u"x.ab", true, true, "x", {{29, K::kLetters}}, "x.ab"},
      {u"x.A", true, true, "x", {}, "x"},
      {u"x.1..2", false, true, "x", {{1, K::kDecimal}, {2, K::kDecimal}}, "x.1.2"},
      {u"x..1", false, true, "x", {}, "x"},  // the levels begin with "."
      {u"x.2147483648", false, true, "x", {{2147483647, K::kDecimal}}, "x.2147483647"},
      {u"x.4294967297", false, true, "x", {{1, K::kDecimal}}, "x.1"},
      {seventeen, false, true, "x", {}, "x.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    CNumericDataType value(c.alphanumeric);
    EXPECT_EQ(value.Parse(c.text.c_str()), c.parsed);
    EXPECT_EQ(NarrowText(value.GetName()), c.name);
    // Validity hangs on the name, not on the parse: ".1" parses and has a level, yet is not valid.
    EXPECT_EQ(value.IsValid(), c.name[0] != 0);
    // Its row leaves the levels empty, so the count and the last kept level are checked here
    // instead.
    if (c.text == seventeen) {
      EXPECT_EQ(value.GetLevelCount(), 16u);
      EXPECT_EQ(value.GetLevel(15), 16);
    } else {
      ExpectLevels(value, c.levels);
    }
    EXPECT_EQ(NarrowText(value.Render()), c.rendered);
  }
  CNumericDataType value;
  EXPECT_FALSE(value.Parse(nullptr));
  // A level past the count reads as 0.
  EXPECT_EQ(value.GetLevel(20), 0);
}

TEST(NumericDataType, LetterRunsKeepThirtyTwoLettersAndWrap) {
  // 33 letters: the 33rd is dropped; 32 base-27 digits overflow 32 bits and
  // wrap, and a negative result becomes the largest value.
  CNumericDataType value(true);
  const std::u16string text = u"x." + std::u16string(33, u'z');
  ASSERT_TRUE(value.Parse(text.c_str()));
  ASSERT_EQ(value.GetLevelCount(), 1u);
  std::uint32_t expected = 0;
  // Each 'z' is the digit 26. The sum is unsigned so that its overflow is defined and wraps just
  // as the stored value does.
  for (int i = 0; i < 32; ++i) expected = expected * 27u + 26u;
  const auto stored = static_cast<std::int32_t>(expected);
  EXPECT_EQ(value.GetLevel(0), stored < 0 ? 2147483647 : stored);
}

TEST(NumericDataType, Steps) {
  struct Case {
    const char* text;
    // 1 appends a level of 0, 2 appends a level of the largest value, 3 lowers the last level, 4
    // raises it and 5 removes it; 0 and 6 are refused. A step also fails when the value would pass
    // 0 or 2147483647, when a 17th level would be needed, or when there is no level to change.
    int operation;
    // Going back with this set also enters the level below at its end: "x.1.2" becomes "x.1.1" and
    // then gains 2147483647.
    bool descend;
    bool stepped;
    const char* result;
  } const cases[] = {
      {"x.1.2", 4, false, true, "x.1.3"},
      {"x.1.2", 3, false, true, "x.1.1"},
      {"x.1.2", 3, true, true, "x.1.1.2147483647"},
      {"x.1.0", 3, false, false, ""},
      {"x.1.2", 5, false, true, "x.1"},
      {"x", 5, false, false, ""},
      {"x", 4, false, false, ""},
      {"x.1", 1, false, true, "x.1.0"},
      {"x.1", 2, false, true, "x.1.2147483647"},
      {"x.2147483647", 4, false, false, ""},
      {"x.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", 1, false, false, ""},
      {"x.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", 2, false, false, ""},
      {"x.1", 0, false, false, ""},
      {"x.1", 6, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " step " << c.operation << (c.descend ? " descending" : ""));
    CNumericDataType value;
    const std::u16string text(c.text, c.text + std::char_traits<char>::length(c.text));
    ASSERT_TRUE(value.Parse(text.c_str()));
    CNumericDataType target;
    EXPECT_EQ(value.StepCopy(c.operation, target, c.descend), c.stepped);
    EXPECT_EQ(target.IsValid(), c.stepped) << "a failed step leaves the target without a name";
    if (c.stepped) {
      EXPECT_EQ(NarrowText(target.Render()), c.result);
    }
    EXPECT_EQ(NarrowText(value.Render()), c.text) << "the source is unchanged";
  }
  // An appended level keeps the kind of its slot: decimal after a parse.
  CNumericDataType roman;
  roman.Parse(u"x.iv");
  ASSERT_TRUE(roman.Step(1, false));
  EXPECT_EQ(NarrowText(roman.Render()), "x.iv.0");
}

TEST(NumericDataType, CutsComparesAndRenders) {
  CNumericDataType value;
  value.Parse(u"x.1.2.3");
  // Asking for the present count changes nothing and so answers false.
  EXPECT_FALSE(value.SetLevelCount(3));
  EXPECT_FALSE(value.SetLevelCount(5)) << "never lengthens";
  EXPECT_EQ(value.GetLevelCount(), 3u);
  EXPECT_TRUE(value.SetLevelCount(2));
  EXPECT_EQ(NarrowText(value.Render()), "x.1.2");
  // The cut level held 3 but can no longer be read.
  EXPECT_EQ(value.GetLevel(2), 0);

  CNumericDataType decimal, roman, other, prefix;
  decimal.Parse(u"x.2");
  roman.Parse(u"x.ii");
  EXPECT_EQ(roman.GetLevel(0), 2);
  EXPECT_FALSE(decimal.Equals(roman)) << "the kind takes part";
  other.Parse(u"y.1.2.9");
  prefix.Parse(u"x.1.2");
  EXPECT_TRUE(prefix.PrefixEquals(other, 2)) << "names are not compared";
  // The prefix has only two levels, so a third cannot agree.
  EXPECT_FALSE(prefix.PrefixEquals(other, 3));
  EXPECT_FALSE(prefix.Equals(other));
  // The value was cut to "x.1.2" above, so nothing of its old third level takes part.
  EXPECT_TRUE(prefix.Equals(value));

  // Letter levels render in base 27 with U+0060 for the digit 0.
  CNumericDataType letters(true);
  letters.Parse(u"x.a");
  ASSERT_TRUE(letters.Step(4, false));
  // One step above and 25 here raise 1 to 27, which is 1 * 27 + 0: the digit 'a' followed by the
  // zero digit. One step back gives 26, the single digit 'z'.
  for (int i = 0; i < 25; ++i) letters.Step(4, false);
  EXPECT_EQ(letters.GetLevel(0), 27);
  EXPECT_EQ(letters.RenderLevels(), unicode::ustring(u"a`"));
  EXPECT_TRUE(letters.Step(3, false));
  EXPECT_EQ(letters.RenderLevels(), unicode::ustring(u"z"));
  CNumericDataType zero(true);
  zero.Parse(u"x.a");
  zero.Step(3, false);
  EXPECT_EQ(zero.RenderLevels(), unicode::ustring(u"`"));
  // A Roman level of value 0 renders empty.
  CNumericDataType romanZero;
  romanZero.Parse(u"x.i");
  romanZero.Step(3, false);
  // The dot belongs to the level, so it stays although the numeral is empty.
  EXPECT_EQ(romanZero.Render(), unicode::ustring(u"x."));

  // Reading the levels alone keeps the name.
  CNumericDataType levels;
  levels.SetName(u"section");
  // Here the text starts with the first level itself, without the leading dot a full reference has
  // after its name.
  EXPECT_TRUE(levels.ParseLevels(u"3.2.ii"));
  EXPECT_EQ(NarrowText(levels.Render()), "section.3.2.ii");
  // A failed read still clears the old levels; only the name is left.
  EXPECT_FALSE(levels.ParseLevels(u""));
  EXPECT_EQ(NarrowText(levels.Render()), "section");
}

}  // namespace

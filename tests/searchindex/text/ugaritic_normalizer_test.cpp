/*
 * Checks the normalizer that turns 16-bit text into code points one at a time and replaces
 * private-use Ugaritic points by one to six code points. Init sets the range to read, and each
 * Next returns one code point, first from an expansion still under way and then from the text. 0
 * marks the end, and further calls keep returning it.
 */
#include "searchindex/text/ugaritic_normalizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Code points of 16-bit text through the normalizer, up to its 0, at most
// 64 so that a normalizer that never ends fails instead of hanging.
std::u32string Normalized(const std::u16string& text) {
  SearchUtil::CUgariticNormalizer normalizer;
  normalizer.Init(text.data(), text.data() + text.size());
  std::u32string out;
  for (char32_t c = normalizer.Next(); c != 0 && out.size() < 64; c = normalizer.Next()) out.push_back(c);
  EXPECT_EQ(normalizer.Next(), 0u);  // stays used up
  return out;
}

// 0xD7C0 is 0xD800 less 0x40, which takes care of the 0x10000 that surrogates leave out. For
// U+10380 the shift gives 0x40, so the pair is 0xD800 0xDF80.
std::u16string Utf16(std::u32string_view text) {
  std::u16string out;
  for (const char32_t c : text) {
    if (c > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

TEST(UgariticNormalizer, ExpandsAtTheEndAndBetweenLetters) {
  const std::u32string six(6, 0x10393);
  struct Case {
    std::u32string input;
    std::u32string output;
  };
  // The rows go by the length of the expansion, since each length has to be handed out completely
  // before the text goes on. Two points of six letters in a row must give twelve, so the second
  // may not overwrite what is left of the first. Neighbours without a mapping, such as U+FFA31,
  // come out unchanged.
  const Case cases[] = {
      {U"", U""},
      {U"\U000FFA30", U"\U00010383"},
      {U"\U000FFA43", U"\U00010384"},
      {U"\U000FFC02", U"\U0001038C"},
      {U"\U000FFC01", U"\U000FFC00"},
      {U"\U000FFC00", U"\U000FFC00"},
      {U"\U000FFE42\U000FFE43", U"\U000FFE42\U000FFE42"},
      {U"\U000FFD00a", U"\U00010381\U00010390a"},                                    // two
      {U"a\U000FFE14b", U"a\U00010387\U00010382\U00010382b"},                       // three
      {U"\U000FFE17", U"\U00010387\U00010387\U00010387\U00010382"},                  // four
      {U"x\U000FFE25", std::u32string(U"x") + std::u32string(5, 0x10393)},           // five
      {U"\U000FFE26", six},                                                          // six
      {U"\U000FFE36\U000FFE26", six + six},
      {U"\U000FFE29\U000FFE31", U"\U00010382\U00010393\U00010393\U00010393\U00010393"},
      // standard letters, other pairs and unmapped legacy points pass whole
      {U"\U00010380\U0001039F", U"\U00010380\U0001039F"},
      {U"\U0001D400\u05D0", U"\U0001D400\u05D0"},
      {U"\U000FFA31\U000FFEFF", U"\U000FFA31\U000FFEFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Utf16(c.input)));
    EXPECT_EQ(Normalized(Utf16(c.input)), c.output);
  }
}

// A surrogate without its partner is returned as its own value and uses up one unit only. After a
// lone 0xD800, a second one must still be able to join the 0xDC00 behind it and give 0x10000.
TEST(UgariticNormalizer, LoneSurrogatesPassAsThemselves) {
  struct Case {
    std::u16string input;
    std::u32string output;
  };
  const Case cases[] = {
      {std::u16string(1, char16_t{0xDBFE}), std::u32string(1, 0xDBFE)},  // high surrogate at the end
      {std::u16string{0xDC00, u'a'}, std::u32string{0xDC00, U'a'}},
      {std::u16string{0xD800, u'a', 0xDC00}, std::u32string{0xD800, U'a', 0xDC00}},
      {std::u16string{0xD800, 0xD800, 0xDC00}, std::u32string{0xD800, 0x10000}},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalized(c.input), c.output);

  // The end bounds the pair: the low half just past it is not read.
  const std::u16string pair = Utf16(U"\U000FFE26");
  SearchUtil::CUgariticNormalizer normalizer;
  // The range ends between the two halves, although the low half is there in memory. Only the high
  // half, 0xDBBF, may come out.
  normalizer.Init(pair.data(), pair.data() + 1);
  EXPECT_EQ(normalizer.Next(), 0xDBBFu);
  EXPECT_EQ(normalizer.Next(), 0u);
}

TEST(UgariticNormalizer, InitStartsOver) {
  const std::u16string first = Utf16(U"\U000FFE26");
  const std::u16string second = u"b";
  SearchUtil::CUgariticNormalizer normalizer;
  normalizer.Init(first.data(), first.data() + first.size());
  // Takes one of six letters, so five are still waiting when Init is called again.
  EXPECT_EQ(normalizer.Next(), 0x10393u);
  normalizer.Init(second.data(), second.data() + second.size());  // drops what was pending
  EXPECT_EQ(normalizer.Next(), U'b');
  EXPECT_EQ(normalizer.Next(), 0u);
  // A null range is an empty text, and Next must not read through the pointer.
  normalizer.Init(nullptr, nullptr);
  EXPECT_EQ(normalizer.Next(), 0u);
}

}  // namespace

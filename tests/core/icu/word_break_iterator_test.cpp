/*
 * Asks a CWordBreakIterator for the next boundary after a position and checks the answer, which is
 * a pointer into the caller's own buffer. Text and language come from the constructor or, later,
 * from SetText and SetLanguage. Because answers are compared with addresses in the string, each
 * test keeps its string alive and unchanged while the iterator is used. Boundaries chains the
 * answers into a list of offsets.
 */
#include "core/icu/word_break_iterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds each boundary back in as the next position. The offsets leave out the start, 0, and end
// with the text's size when the walk completes.
std::vector<size_t> Boundaries(CWordBreakIterator& iterator, const std::u16string& text, bool lines) {
  std::vector<size_t> found;
  const char16_t* start = text.data();
  const char16_t* end = start + text.size();
  for (const char16_t* p = start; p < end;) {
    const char16_t* next = lines ? iterator.FollowingLineBreak(p) : iterator.Following(p);
    // An answer that does not advance would loop for ever; stopping here leaves a short list,
    // which fails the caller's comparison.
    if (next <= p) break;
    found.push_back(static_cast<size_t>(next - start));
    p = next;
  }
  return found;
}

TEST(WordBreakIterator, WalksWordBoundaries) {
  const std::u16string text = u"a b";
  CWordBreakIterator iterator(text.data(), text.data() + text.size(), u"en");
  EXPECT_EQ(iterator.Following(text.data()), text.data() + 1);
  EXPECT_EQ(iterator.Following(text.data() + 1), text.data() + 2);
  EXPECT_EQ(iterator.Following(text.data() + 2), text.data() + 3);  // the last unit: the end
}

TEST(WordBreakIterator, WordsAndLineBreaksDiffer) {
  const std::u16string text = u"Hello, big world.";
  CWordBreakIterator iterator(text.data(), text.data() + text.size(), u"en-US");
  // Punctuation and spaces are pieces of their own: the comma ends at 6, the space at 7. Lines may
  // break only after a space, so the comma and the full stop stay with their words.
  EXPECT_EQ(Boundaries(iterator, text, false), (std::vector<size_t>{5, 6, 7, 10, 11, 16, 17}));
  EXPECT_EQ(Boundaries(iterator, text, true), (std::vector<size_t>{7, 11, 17}));
}

TEST(WordBreakIterator, LongTextWalkedToTheEnd) {
  // Many words: every boundary up to the very end is found in turn.
  std::u16string text;
  // Grows by two offsets a pass, 4 and 5, then 9 and 10, up to 200 after 40 passes.
  std::vector<size_t> expected;
  for (int i = 0; i < 40; ++i) {
    text += u"word";
    expected.push_back(text.size());
    text += u" ";
    expected.push_back(text.size());
  }
  CWordBreakIterator iterator(text.data(), text.data() + text.size(), u"en");
  EXPECT_EQ(Boundaries(iterator, text, false), expected);
}

TEST(WordBreakIterator, NewTextOrLanguageIsUsed) {
  const std::u16string first = u"one two";
  const std::u16string second = u"abc de";
  CWordBreakIterator iterator(u"en");
  EXPECT_EQ(iterator.Following(first.data()), first.data());  // no text yet: no break
  iterator.SetText(first.data(), first.data() + first.size());
  EXPECT_EQ(iterator.Following(first.data()), first.data() + 3);
  iterator.SetText(second.data(), second.data() + second.size());
  EXPECT_EQ(iterator.Following(second.data()), second.data() + 3);
  iterator.SetLanguage(u"fr");
  // The second text stays set across the language change; the step from 3 to 4 covers its space.
  EXPECT_EQ(iterator.Following(second.data() + 3), second.data() + 4);
}

TEST(WordBreakIterator, PositionsOutsideTheTextGiveTheEnd) {
  const std::u16string text = u"word word";
  const std::u16string elsewhere = u"x";
  CWordBreakIterator iterator(text.data(), text.data() + text.size(), u"en");
  const char16_t* end = text.data() + text.size();
  EXPECT_EQ(iterator.Following(end), end);
  EXPECT_EQ(iterator.Following(text.data() - 1), end);
  EXPECT_EQ(iterator.FollowingLineBreak(end + 5), end);
}

}  // namespace

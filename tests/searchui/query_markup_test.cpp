// The language markup and the decoding of plane-14 tags into UTF-8 bytes with
// a language and a position per byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "searchui/query/advanced_query_text.h"
#include "searchui/query/language_markup.h"

namespace {

// U+E0001 and the tag's letters as plane-14 tag characters.
std::u16string MarkupTag(const std::string& letters) {
  // U+E0001 as a surrogate pair. It opens a tag, and each letter adds two more units, so the tag
  // for "he" is six units long.
  std::u16string tag = u"\xDB40\xDC01";
  for (char c : letters) {
    tag += u'\xDB40';
    // Maps an ASCII letter to U+E0000 plus its code: 'h' is 0x68 and gives the low unit 0xDC68.
    // The high unit is the same for the whole range.
    tag += static_cast<char16_t>(0xDC00 | c);
  }
  return tag;
}

// A tag start without letters followed by U+E007F, four units in all.
const std::u16string kMarkupCancel = u"\xDB40\xDC01\xDB40\xDC7F";

std::u16string Converted(const std::u16string& text) {
  const unicode::ustring result = searchui::ConvertLanguageMarkup(text.c_str(), static_cast<uint32_t>(text.size()));
  return std::u16string(result.begin(), result.end());
}

TEST(LanguageMarkup, ConvertsTagsAndLeavesOtherBracesAlone) {
  struct Case {
    std::u16string input;
    std::u16string expected;
  };
  // Each {/} writes the same cancel, whichever tag it closes. A single letter, digits, a space
  // inside the braces or a missing closing brace leaves the text as typed.
  const std::vector<Case> cases = {
      {u"{he}abc{/} d", MarkupTag("he") + u"abc" + kMarkupCancel + u" d"},
      {u"{en}a {he}b{/} c{/}",
       MarkupTag("en") + u"a " + MarkupTag("he") + u"b" + kMarkupCancel + u" c" + kMarkupCancel},
      {u"{el}x{/}{el}y{/}", MarkupTag("el") + u"x" + kMarkupCancel + MarkupTag("el") + u"y" + kMarkupCancel},
      {u"{en-US}w", MarkupTag("en-US") + u"w"},
      {u"{x-tl}w", MarkupTag("x-tl") + u"w"},
      {u"{e}x", u"{e}x"},
      {u"{12}x", u"{12}x"},
      {u"{he x}", u"{he x}"},
      {u"{he", u"{he"},
      {u"love AND world", u"love AND world"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    // The message narrows each unit to a char, which is enough for these ASCII inputs.
    EXPECT_EQ(Converted(c.input), c.expected) << std::string(c.input.begin(), c.input.end());
  }
  // A null pointer gives an empty result even with a length that is not zero.
  EXPECT_TRUE(searchui::ConvertLanguageMarkup(nullptr, 5).empty());
}

TEST(DecodeTaggedQueryText, BytesLanguagesAndPositions) {
  struct Case {
    const char* name;
    std::u16string input;
    std::string text;
    // Languages and positions hold one entry per byte of text, not per character.
    std::vector<std::string> languages;
    std::vector<int32_t> positions;
  };
  // Tags advance the position by their units, text by its UTF-8 bytes. In "markup cancel" the tag
  // takes 0 to 5, a is at 6, the cancel takes 7 to 10 and b is at 11. The Greek letter is one unit
  // but two bytes, so it takes 6 and 7. A tag letter with no open tag is kept as ordinary
  // four-byte text.
  const std::vector<Case> cases = {
      {"tag with letters", MarkupTag("he") + u"ab", "ab", {"he", "he"}, {6, 7}},
      // The cancel after text: a tag start without letters, then the cancel.
      {"markup cancel", MarkupTag("he") + u"a" + kMarkupCancel + u"b", "ab", {"he", ""}, {6, 11}},
      // A cancel right behind a tag with letters adds 2 to the counter.
      {"cancel after letters", MarkupTag("he") + u"\xDB40\xDC7F" + u"x", "x", {""}, {8}},
      {"tag without letters", u"\xDB40\xDC01x", "x", {""}, {2}},
      {"lone lead unit at the end", u"a\xDB40", "a\xED\xAD\x80", {"", "", "", ""}, {0, 1, 2, 3}},
      {"tag letter without open tag",
       u"\xDB40\xDC68"
       u"a",
       "\xF3\xA0\x81\xA8"
       "a",
       {"", "", "", "", ""},
       {0, 1, 2, 3, 4}},
      {"multibyte under a tag", MarkupTag("el") + u"\u03BB", "\xCE\xBB", {"el", "el"}, {6, 7}},
      {"markup of nothing", MarkupTag("he") + kMarkupCancel, "", {}, {}},
      {"plain text", u"a b", "a b", {"", "", ""}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so nothing decoded earlier can reach the comparison.
    searchui::AdvancedQueryText query;
    searchui::DecodeTaggedQueryText(c.input.data(), c.input.data() + c.input.size(), query);
    EXPECT_EQ(query.text, c.text) << c.name;
    EXPECT_EQ(query.languages, c.languages) << c.name;
    EXPECT_EQ(query.positions, c.positions) << c.name;
  }
}

TEST(DecodeTaggedQueryText, MarkupRoundTripMatchesTheWrittenText) {
  const std::u16string tagged = Converted(u"{he}abc{/} d");
  searchui::AdvancedQueryText query;
  searchui::DecodeTaggedQueryText(tagged.data(), tagged.data() + tagged.size(), query);
  EXPECT_EQ(query.text, "abc d");
  EXPECT_EQ(query.languages, (std::vector<std::string>{"he", "he", "he", "", ""}));
  // The tag fills 0 to 5 and the cancel 9 to 12, so the space after "abc" is at 13.
  EXPECT_EQ(query.positions, (std::vector<int32_t>{6, 7, 8, 13, 14}));
}

TEST(DecodeTaggedQueryText, PositionsOutsideTheTextAreClamped) {
  searchui::AdvancedQueryText empty;
  // With no bytes to clamp to, the position is 0 and the language is empty.
  EXPECT_EQ(empty.PositionAt(0), 0);
  EXPECT_EQ(empty.PositionAt(-3), 0);
  EXPECT_EQ(empty.LanguageAt(7), "");

  const std::u16string tagged = MarkupTag("he") + u"ab";
  searchui::AdvancedQueryText query;
  searchui::DecodeTaggedQueryText(tagged.data(), tagged.data() + tagged.size(), query);
  // The bytes are at 6 and 7, so an index below the text gives the first position and one past the
  // end gives the last.
  EXPECT_EQ(query.PositionAt(-1), 6);
  EXPECT_EQ(query.PositionAt(1), 7);
  EXPECT_EQ(query.PositionAt(99), 7);
}

TEST(QueryLength, TextBeyondSixtyFourKibibytesIsRefused) {
  EXPECT_TRUE(searchui::AcceptQueryLength(0));
  // The limit itself is still accepted; refusal starts one unit above it.
  EXPECT_TRUE(searchui::AcceptQueryLength(searchui::kMaxQueryUnits));
  EXPECT_FALSE(searchui::AcceptQueryLength(searchui::kMaxQueryUnits + 1));
}

}  // namespace

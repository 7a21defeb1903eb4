/*
 * Tests the split of plane-14 tagged UTF-16 into plain text and a list with one language code per
 * code unit, and the way back. CPlane14String holds both halves: it reads tagged text, lets
 * SetLanguage change codes, and GetPlane14 writes a tag where the code changes. An empty code
 * stands for no named language and "*" for a cancelled one. The remaining tests cover the helpers
 * for stripping tags, shortening three-letter codes and cutting subtags.
 */
#include "text/tags/plane14.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/tags/language_codes.h"

using unicode::ustring;

namespace {

constexpr char16_t H = 0xDB40;          // high surrogate of every plane-14 character
constexpr char16_t LT = 0xDC01;         // LANGUAGE TAG
constexpr char16_t CT = 0xDC7F;         // CANCEL TAG
// The low bits of 0xDC00 are zero, so the OR acts as an addition: "e" (0x65) gives 0xDC65.
constexpr char16_t tagOf(char c) { return static_cast<char16_t>(0xDC00 | c); }

// Converts to standard strings so that the lists compare directly with the expected tables.
std::vector<std::u16string> codesOf(const std::vector<ustring>& languages) {
  std::vector<std::u16string> codes;
  for (const ustring& code : languages) codes.emplace_back(code.view());
  return codes;
}

struct Reading {
  std::u16string text;
  std::vector<std::u16string> codes;
};

// Both outputs start with old content, so each case also shows that reading replaces it.
Reading read(const std::u16string& tagged) {
  ustring text(u"old");
  std::vector<ustring> languages{ustring(u"old")};
  Plane14UnicodeToPlainUnicode(tagged.c_str(), text, &languages);
  return {std::u16string(text.view()), codesOf(languages)};
}

TEST(Plane14Reading, SplitsTextAndLanguages) {
  struct Case {
    std::u16string tagged;
    std::u16string text;
    std::vector<std::u16string> codes;
  };
  // In the second case "x" comes before any tag and gets the empty code, "y" gets "de", and "z"
  // after the cancel gets "*". Entries count UTF-16 units, not characters: a surrogate pair left
  // in the text has two, and the list is as long as the text in each case. A tag with no text
  // after it adds no entry.
  const Case cases[] = {
      {{H, LT, H, tagOf('e'), H, tagOf('n'), u'a', u'b'}, u"ab", {u"en", u"en"}},
      {{u'x', H, LT, H, tagOf('d'), H, tagOf('e'), u'y', H, LT, H, CT, u'z'}, u"xyz", {u"", u"de", u"*"}},
      {{H, CT, u'q'}, u"q", {u"*"}},
      // A tag character without a LANGUAGE TAG passes into the text.
      {{H, 0xDC41, u'k'}, {H, 0xDC41, u'k'}, {u"", u"", u""}},
      // Other plane-14 characters and surrogate pairs give one entry per unit.
      {{H, LT, H, tagOf('e'), H, tagOf('l'), 0xD835, 0xDC00}, {0xD835, 0xDC00}, {u"el", u"el"}},
      // A LANGUAGE TAG with no tag characters switches to the empty code.
      {{H, LT, H, tagOf('x'), u'a', H, LT, u'b'}, u"ab", {u"x", u""}},
      // A lone high surrogate at the end is text.
      {{u'a', H}, {u'a', H}, {u"", u""}},
      // A tag cut short by the end of the text leaves nothing.
      {{H, LT, H, tagOf('f')}, u"", {}},
      {u"", u"", {}},
  };
  for (const Case& c : cases) {
    const Reading r = read(c.tagged);
    EXPECT_EQ(c.text, r.text);
    EXPECT_EQ(c.codes, r.codes);
  }
}

// The language list is optional. Null text empties both outputs, and without a list the tags are
// still removed from the text.
TEST(Plane14Reading, NullInputAndNoLanguageVector) {
  ustring text(u"old");
  std::vector<ustring> languages{ustring(u"old")};
  Plane14UnicodeToPlainUnicode(nullptr, text, &languages);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(languages.empty());

  const std::u16string tagged{H, LT, H, tagOf('d'), H, tagOf('e'), u'a', H, CT, u'b'};
  Plane14UnicodeToPlainUnicode(tagged.c_str(), text, nullptr);
  EXPECT_EQ(u"ab", text.view());
}

// One tag covers "a" and "b" because their code is the same. The bare CANCEL TAG of the input
// comes back with a LANGUAGE TAG before it. The text already ends cancelled, so no further cancel
// is added.
TEST(Plane14Writing, WritesRunsAndBareCancelledUnits) {
  // The temporary string is destroyed at the end of this statement, so the object must have copied
  // the units by then.
  QelUtl::CPlane14String s(std::u16string{H, LT, H, tagOf('e'), H, tagOf('n'), u'a', u'b', H, CT, u'c'}.c_str());
  ustring out;
  s.GetPlane14(out);
  EXPECT_EQ((std::u16string{H, LT, H, tagOf('e'), H, tagOf('n'), u'a', u'b', H, LT, H, CT, u'c'}), out.view());
}

// Untagged units carry the empty code, which is written as a LANGUAGE TAG with no characters after
// it. A cancel closes the run at the end, and the ">" already in the output stays in front.
TEST(Plane14Writing, AppendsAndWritesEmptyCodesAsEmptyTags) {
  QelUtl::CPlane14String s(u"ab");
  ustring out(u">");
  s.GetPlane14(out);
  EXPECT_EQ((std::u16string{u'>', H, LT, u'a', u'b', H, LT, H, CT}), out.view());
}

// Compares the two parsed forms, not the tagged strings, since writing may spell the tags
// differently from the input.
TEST(Plane14Writing, RoundTripsTaggedRuns) {
  const std::u16string tagged{u'x', H,   LT, H,    tagOf('e'), H,    tagOf('l'), u'-', u'G', H,   LT,
                              H,    tagOf('h'), H, tagOf('e'), u'y', u'z', H,    LT,   H,    CT, u'w'};
  QelUtl::CPlane14String first(tagged.c_str());
  // Changes the first unit only, so "x" now carries a code that was not in the input and has to
  // survive the trip.
  first.SetLanguage(0, u"x-tl");
  ustring written;
  first.GetPlane14(written);

  QelUtl::CPlane14String second(written.c_str());
  EXPECT_EQ(first.text().view(), second.text().view());
  EXPECT_EQ(codesOf(first.languages()), codesOf(second.languages()));
  EXPECT_EQ((std::vector<std::u16string>{u"x-tl", u"el", u"el", u"he", u"he", u"*"}), codesOf(second.languages()));
}

// Only "e" and "n" reach the output. Written as a tag character, 0x7F would become CANCEL TAG and
// 0x01 LANGUAGE TAG, and 0xE9 would fall outside the tag block.
TEST(Plane14Writing, CodeUnitsWithoutTagCharactersAreLeftOut) {
  QelUtl::CPlane14String s(u"a");
  const char16_t code[] = {u'e', 0x7F, 0x01, 0x00E9, u'n', 0};
  ASSERT_TRUE(s.SetLanguage(code));
  ustring out;
  s.GetPlane14(out);
  EXPECT_EQ((std::u16string{H, LT, H, tagOf('e'), H, tagOf('n'), u'a', H, LT, H, CT}), out.view());
}

TEST(Plane14String, SetLanguageClampsAndRefusesEmptyText) {
  QelUtl::CPlane14String s(u"abc");
  // The text has three units, so index 99 is pulled back to the last one, index 2.
  EXPECT_TRUE(s.SetLanguage(99, u"de"));
  EXPECT_EQ((std::vector<std::u16string>{u"", u"", u"de"}), codesOf(s.languages()));
  // The end of the range is clamped in the same way: 1 to 50 covers units 1 and 2.
  EXPECT_TRUE(s.SetLanguage(1, 50, u"fr"));
  EXPECT_EQ((std::vector<std::u16string>{u"", u"fr", u"fr"}), codesOf(s.languages()));
  EXPECT_TRUE(s.SetLanguage(u"en"));
  EXPECT_EQ((std::vector<std::u16string>{u"en", u"en", u"en"}), codesOf(s.languages()));

  // Null gives an empty text. With no unit to clamp to, every form of SetLanguage returns false
  // and the list stays empty.
  QelUtl::CPlane14String empty(nullptr);
  EXPECT_FALSE(empty.SetLanguage(0, u"de"));
  EXPECT_FALSE(empty.SetLanguage(0, 3, u"de"));
  EXPECT_FALSE(empty.SetLanguage(u"de"));
  EXPECT_TRUE(empty.languages().empty());

  // New tagged text replaces the codes too: "z" has the empty code, not the "en" set before.
  s.SetPlane14(u"z");
  EXPECT_EQ(u"z", s.text().view());
  EXPECT_EQ((std::vector<std::u16string>{u""}), codesOf(s.languages()));
}

TEST(StripLanguageTags, RemovesTagCharactersOnly) {
  struct Case {
    std::u16string in;
    std::u16string out;
  };
  // Only pairs from U+E0000 to U+E007F are removed. In the case with two high surrogates the first
  // has no low half and stays, while the second forms LANGUAGE TAG with the unit after it and
  // goes.
  const Case cases[] = {
      {{u'a', H, LT, H, tagOf('e'), u'b', H, CT}, u"ab"},
      {{H, 0xDD00}, {H, 0xDD00}},            // another plane-14 character
      {{H, 0xDC00, u'c'}, u"c"},              // U+E0000 is in the tag block
      {{u'a', H}, {u'a', H}},                // lone high surrogate
      {{H, H, LT, u'd'}, {H, u'd'}},          // the second 0xDB40 pairs
      {u"plain", u"plain"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    ustring s(c.in.c_str());
    StripLanguageTags(s);
    EXPECT_EQ(c.out, s.view());
    EXPECT_EQ(c.out.size(), s.size());
  }
}

TEST(LanguageCode3To2, FirstThreeCharactersCaseSensitive) {
  struct Case {
    const char* code;
    const char* twoLetters;
  };
  // Only the first three characters are looked up, so "english" is found through "eng", and a code
  // shorter than three finds nothing. Case matters: "Eng" is known and "ENG" is not. Two codes may
  // share an answer, as "jav" and "jaw" do.
  const Case cases[] = {
      {"ger", "de"}, {"deu", nullptr}, {"english", "en"}, {"ENG", nullptr}, {"Eng", "en"},
      {"jav", "jv"}, {"jaw", "jv"},    {"grc", "el"},     {"zul", "zu"},    {"aar", "aa"},
      {"en", nullptr}, {"", nullptr},  {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const char* answer = LanguageCode3To2(c.code);
    if (c.twoLetters == nullptr) {
      // A null char pointer must not be streamed, so the message puts a word in its place.
      EXPECT_EQ(nullptr, answer) << (c.code ? c.code : "(null)");
    } else {
      ASSERT_NE(nullptr, answer) << c.code;
      EXPECT_STREQ(c.twoLetters, answer);
    }
  }
}

TEST(TrimLanguageSubtag, CutsAtTheFirstDashExceptPrivateUse) {
  struct Case {
    const char16_t* tag;
    const char16_t* out;
  };
  // A tag starting with a lowercase "x-" is kept whole, while "X-abc" is cut to "X". A dash in
  // first position does not cut, since nothing would be left.
  const Case cases[] = {
      {u"en-US", u"en"}, {u"zh-Hant-TW", u"zh"}, {u"x-private", u"x-private"}, {u"-abc", u"-abc"},
      {u"X-abc", u"X"},  {u"de", u"de"},         {u"", u""},
  };
  for (const Case& c : cases) {
    ustring out(u"old");
    TrimLanguageSubtag(c.tag, out);
    EXPECT_EQ(std::u16string(c.out), out.view());
  }
  // Null leaves the output alone, unlike the reading function above, which empties it.
  ustring untouched(u"old");
  TrimLanguageSubtag(nullptr, untouched);
  EXPECT_EQ(u"old", untouched.view());
}

}  // namespace

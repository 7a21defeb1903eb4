#include "text/language/language_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(LanguageMatch, Scores) {
  const struct {
    std::u16string_view request;
    std::u16string_view candidate;
    int32_t score;
  } cases[] = {
      {u"en-US", u"en-US", 6},
      {u"en-US", u"en-us", 6},
      {u"en-US", u"EN-US", 6},
      {u"en-US", u"en", 5},
      {u"en-US", u"EN", 5},
      {u"en-US", u"en-GB", 3},
      {u"en-US", u"de", 1},
      {u"en-US", u"", 2},
      {u"en", u"en-GB", 4},
      {u"en", u"en", 6},
      {u"en", u"eng", 1},       // a longer language is another language
      {u"en", u"e", 1},
      {u"en", u"", 2},
      {u"zh-Hant-TW", u"zh-Hant", 5},
      {u"zh-Hant-TW", u"zh-Hans-TW", 1},
      {u"zh-Hant-TW", u"zh-Hant-HK", 3},
      {u"zh-Hant-TW", u"zh", 1},
      {u"zh-Hant", u"zh-Hant-TW", 3},
      {u"", u"", 6},
      {u"", u"en", 1},
      // Only ASCII letters fold.
      {u"\u00E9n", u"\u00C9N", 1},
      {u"e[", u"E{", 1},
      // Private-use tags: a request's lower-case "x-" is no split point.
      {u"x-klingon", u"x-klingon", 6},
      {u"x-klingon", u"X-KLINGON", 6},
      {u"x-klingon", u"x-other", 1},
      {u"x-klingon", u"x", 1},
      {u"X-klingon", u"x-other", 3},  // "X-" splits like any other tag
      {u"X-a-b", u"x-a-b", 6},
      {u"X-a-b", u"x-a", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageMatchScore(c.request, c.candidate), c.score)
        << Narrow(c.request) << " against " << Narrow(c.candidate);
  }
}

TEST(LanguageMatch, PrimaryLengths) {
  EXPECT_EQ(LanguageTagRequest(u"zh-Hant-TW").primaryLength(), 7u);
  EXPECT_EQ(LanguageTagRequest(u"en").primaryLength(), 2u);
  EXPECT_EQ(LanguageTagRequest(u"x-klingon").primaryLength(), 9u);
  EXPECT_EQ(LanguageTagRequest(u"X-klingon").primaryLength(), 1u);
  EXPECT_EQ(LanguageTagRequest(u"x-").primaryLength(), 2u);
  EXPECT_EQ(LanguageTagRequest(u"").primaryLength(), 0u);
}

std::u16string_view Self(const std::u16string_view& tag) { return tag; }

TEST(LanguageMatch, BestElementForOneRequest) {
  const LanguageTagRequest request(u"en-US");
  const std::vector<std::u16string_view> three = {u"de", u"en", u"en-US"};
  EXPECT_EQ(BestLanguageMatch(request, three.begin(), three.end(), Self) - three.begin(), 2);

  const std::vector<std::u16string_view> twins = {u"en", u"en"};
  EXPECT_EQ(BestLanguageMatch(request, twins.begin(), twins.end(), Self) - twins.begin(), 0);

  const std::vector<std::u16string_view> none = {u"fr", u"de"};
  EXPECT_EQ(BestLanguageMatch(request, none.begin(), none.end(), Self) - none.begin(), 0);

  const std::vector<std::u16string_view> untagged = {u"fr", u"", u"de"};
  EXPECT_EQ(BestLanguageMatch(request, untagged.begin(), untagged.end(), Self) - untagged.begin(), 1);

  const std::vector<std::u16string_view> empty;
  EXPECT_EQ(BestLanguageMatch(request, empty.begin(), empty.end(), Self), empty.end());
}

TEST(LanguageMatch, BestElementStopsAtTheFirstExactMatch) {
  const LanguageTagRequest request(u"de");
  const std::vector<std::u16string_view> tags = {u"de-AT", u"de", u"DE", u"de-CH"};
  int scored = 0;
  const auto counting = [&](const std::u16string_view& tag) {
    ++scored;
    return tag;
  };
  EXPECT_EQ(BestLanguageMatch(request, tags.begin(), tags.end(), counting) - tags.begin(), 1);
  EXPECT_EQ(scored, 2);
}

struct Node {
  const char16_t* lang;  // null: no xml:lang
  int id;
};

int ChooseFor(std::u16string_view list, const std::vector<Node>& nodes) {
  const auto chosen =
      BestLanguageMatchForList(list, nodes.begin(), nodes.end(), [](const Node& n) { return n.lang; });
  return chosen == nodes.end() ? -1 : chosen->id;
}

TEST(LanguageMatch, BestNodeForAPreferenceList) {
  // fr scores 4 on fr-CA, en scores 6 on en: the higher score decides.
  EXPECT_EQ(ChooseFor(u"fr en", {{u"en", 1}, {u"fr-CA", 2}}), 1);
  // fr fits exactly: the reading stops there.
  EXPECT_EQ(ChooseFor(u"fr en", {{u"fr", 1}, {u"en", 2}}), 1);
  // en-US (4 for en) loses to fr's exact 6 further down the list.
  EXPECT_EQ(ChooseFor(u"en fr", {{u"fr", 1}, {u"en-US", 2}}), 1);
  // A primary-part fit (5) ends the reading too.
  EXPECT_EQ(ChooseFor(u"en-GB fr", {{u"fr", 1}, {u"en", 2}}), 2);
  // Ties keep the earlier preference.
  EXPECT_EQ(ChooseFor(u"fr-CA de-AT", {{u"de-CH", 1}, {u"fr-BE", 2}}), 2);
  // Nothing fits: an untagged node beats other languages, else the first.
  EXPECT_EQ(ChooseFor(u"es", {{u"en", 1}, {nullptr, 2}}), 2);
  EXPECT_EQ(ChooseFor(u"es", {{u"en", 1}, {u"de", 2}}), 1);
  // Runs of spaces and spaces at the ends give no empty tags.
  EXPECT_EQ(ChooseFor(u"  es   de ", {{u"", 1}, {u"de", 2}}), 2);
  // A list without tags is one empty tag, which prefers the untagged node.
  EXPECT_EQ(ChooseFor(u"   ", {{u"en", 1}, {u"", 2}}), 2);
  EXPECT_EQ(ChooseFor(u"", {{u"en", 1}, {nullptr, 2}}), 2);
  EXPECT_EQ(ChooseFor(u"en", {}), -1);
}

TEST(LanguageMatch, SplitLanguageList) {
  const auto tags = SplitLanguageList(u" en  fr-CA de ");
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(Narrow(std::u16string_view(tags[1].c_str(), tags[1].size())), "fr-CA");
  const auto none = SplitLanguageList(u"");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].size(), 0u);
}

}  // namespace

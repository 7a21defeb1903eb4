// The topic look-up over a real title with fields (title_fields_fixture.h):
// its text languages, ratings with their matches, and places and topics,
// which the platform does not give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/fields/field_topic_lookup.h"
#include "title_fields_fixture.h"

namespace {

using field_testing::kFixedLanguageList;
using field_testing::MakeFieldTitle;
using field_testing::Utf8Of;
using KardoRes::CTopicLookup;

// Flattens each language into one string so that a whole list can be compared at once, in the
// order the look-up gives it. A language without a script is written alone, "el"; the tag sr-Latn
// comes apart as "sr / Latn".
std::vector<std::string> Languages(CTopicLookup& lookup) {
  std::vector<KardoRes::TextLanguage> languages;
  lookup.ListTextLanguages(languages);
  std::vector<std::string> written;
  for (const KardoRes::TextLanguage& language : languages) {
    written.push_back(Utf8Of(language.language) + (language.script.empty() ? "" : " / " + Utf8Of(language.script)));
  }
  return written;
}

// One look-up is attached to four titles in turn, the last of them null, so nothing listed for an
// earlier title may survive a later attach. Each title stays in a local while it is attached,
// because the look-up is handed only a raw pointer.
TEST(TopicLookup, TextLanguagesWithAndWithoutAScript) {
  auto title = MakeFieldTitle(field_testing::WithSerbian());
  CTopicLookup lookup(kFixedLanguageList);
  lookup.AttachTitle(title->object.get());
  EXPECT_EQ(Languages(lookup), (std::vector<std::string>{"el", "he", "sr / Latn"}));

  auto unfielded = MakeFieldTitle(field_testing::WithoutFields());
  lookup.AttachTitle(unfielded->object.get());
  EXPECT_TRUE(Languages(lookup).empty());
  auto unindexed = MakeFieldTitle(field_testing::WithoutPhrases());
  lookup.AttachTitle(unindexed->object.get());
  EXPECT_TRUE(Languages(lookup).empty());
  lookup.AttachTitle(nullptr);
  EXPECT_TRUE(Languages(lookup).empty());
}

TEST(TopicLookup, RatingsWithTheirMatches) {
  auto title = MakeFieldTitle();
  CTopicLookup lookup(kFixedLanguageList);
  lookup.AttachTitle(title->object.get());
  struct Case {
    const char16_t* reference;
    int minimum;
    int rating;
    std::vector<std::string> matches;
  };
  // "grac" starts both grace and gracious and rates 60, which passes a minimum of 50 but not one
  // of 70. An exact key rates 100.
  const Case cases[] = {
      {u"text+el.grace", 50, 100, {"text+el.grace"}},
      {u"text+el.grac", 50, 60, {"text+el.grace", "text+el.gracious"}},
      {u"text+el.grac", 70, 0, {}},
      {u"text+el.mercy", 0, 0, {}},
      {u"text+he.ab", 0, 100, {"text+he.ab"}},
  };
  // The match list is new for each case and is compared even when the rating is 0, so a look-up
  // that finds nothing must leave it empty.
  for (const Case& c : cases) {
    std::vector<ResUtil::CResolvedReference> matches;
    EXPECT_EQ(lookup.RateTopic(c.reference, c.minimum, &matches), c.rating) << Utf8Of(c.reference);
    std::vector<std::string> texts;
    for (const ResUtil::CResolvedReference& match : matches) texts.push_back(Utf8Of(match.text));
    EXPECT_EQ(texts, c.matches) << Utf8Of(c.reference);
    EXPECT_EQ(lookup.RateTopic(c.reference, c.minimum, nullptr), c.rating) << "without a match list";
  }
}

TEST(TopicLookup, PlacesAndTopicsAtAnArticleAreNotGiven) {
  auto title = MakeFieldTitle();
  CTopicLookup lookup(kFixedLanguageList);
  lookup.AttachTitle(title->object.get());
  std::vector<KardoRes::TopicPlace> places;
  lookup.GetTopicPlaces(u"text+el.grace", places, 0);
  EXPECT_TRUE(places.empty()) << "the hit lists that hold them are not read";
  std::vector<unicode::ustring> topics;
  for (const char16_t* language : {u"", u"el", u"fr"}) {
    lookup.GetTopicsAt(0, language, topics);
    EXPECT_TRUE(topics.empty());
  }
}

TEST(TopicLookup, TheNavigatorsFindItByName) {
  std::unique_ptr<KardoRes::ITopicLookup> made = KardoRes::MakeRegisteredTopicLookup();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CTopicLookup*>(made.get()), nullptr);
  // The first look-up is still alive here, so its address cannot have been reused: different
  // pointers prove two objects.
  EXPECT_NE(KardoRes::MakeRegisteredTopicLookup().get(), made.get()) << "a new one each time";
}

}  // namespace

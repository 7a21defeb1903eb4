// The look-ups of every data type through the navigator: data types, the
// references at a place, places, ratings and probes, with a fake topic
// look-up.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "refs/system/bible_reference_data.h"
#include "resource/navigation/navigator_fixture.h"
#include "resource/navigation/reference_navigator.h"
#include "search/fields/field_topic_lookup.h"
#include "../../search/fields/title_fields_fixture.h"

namespace resource::testing {
namespace {

using KardoRes::CReferenceNavigator;

// Stands in for the topic look-up: it answers with fixed lists and keeps the last arguments it was
// given, so a test can tell what the navigator passed on from what it worked out itself. The
// navigator owns it; tests reach it through a raw pointer taken before the hand-over.
class FakeTopics : public KardoRes::ITopicLookup {
 public:
  void AttachTitle(indexes::ITitleBook* title) override { attached = title; }
  void ListTextLanguages(std::vector<KardoRes::TextLanguage>& languages) override {
    ++listed;
    // One language without a script and one with: the navigator joins the parts with "+" and "-",
    // giving "text+en" and "text+sr-Latn".
    languages = {{u"en", u""}, {u"sr", u"Latn"}};
  }
  int RateTopic(const unicode::ustring& reference, int minimum, std::vector<ResUtil::CResolvedReference>*) override {
    // Thrown before anything is recorded, so lastMinimum and lastRated keep the values of the call
    // before.
    if (throws) throw std::runtime_error("broken topic list");
    lastMinimum = minimum;
    lastRated = reference;
    return rating;
  }
  void GetTopicPlaces(const unicode::ustring&, std::vector<KardoRes::TopicPlace>& places,
                      std::uint32_t flags) override {
    lastFlags = flags;
    places = {{1, 4}, {3, 12}};
  }
  void GetTopicsAt(std::int32_t article, const unicode::ustring& language,
                   std::vector<unicode::ustring>& topics) override {
    lastLanguage = language;
    // For any other article the list is left as the caller passed it.
    if (article == 1) topics = {u"Love", u"Faith"};
  }

  indexes::ITitleBook* attached = nullptr;
  int listed = 0;
  int rating = 1;
  bool throws = false;
  int lastMinimum = -1;
  std::uint32_t lastFlags = 0;
  unicode::ustring lastRated;
  unicode::ustring lastLanguage;
};

// Each UTF-16 unit is narrowed to one char without encoding, so only ASCII text comes out right.
std::string Utf8(const unicode::ustring& text) { return std::string(text.c_str(), text.c_str() + text.size()); }

std::vector<std::string> Names(const std::vector<KardoRes::DataTypeEntry>& list) {
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(Utf8(entry.name));
  return names;
}

unicode::ustring U(const std::string& text) { return unicode::ustring(text.c_str()); }

class ReferenceLookupsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  // topics_ is taken before the move and is good only while the returned navigator lives. The
  // title is passed by address, so it has to be declared before the navigator and outlive it.
  CReferenceNavigator Make(NavigationTitle& title) {
    auto topics = std::make_unique<FakeTopics>();
    topics_ = topics.get();
    return CReferenceNavigator(&title, std::move(topics));
  }

  FakeTopics* topics_ = nullptr;
  // Beginning of a reference to John in the unnamed Bible map; tests append chapter and verse, as
  // in ".3.16".
  const std::string john_ = "bible." + std::to_string(kJohn);
};

TEST_F(ReferenceLookupsTest, DataTypesOfANamedMapWithTwoTextLanguages) {
  NavigationTitle title(NavigationBook("Synodal"), "Synodal");
  auto topics = std::make_unique<FakeTopics>();
  FakeTopics* fake = topics.get();
  CReferenceNavigator navigator(&title, std::move(topics));
  // The title is attached by the constructor, before any look-up is made.
  EXPECT_EQ(fake->attached, &title);
  std::vector<KardoRes::DataTypeEntry> list;
  // Three schemes (the named map, plain "bible", "tstb"), then "text" and one entry for each of
  // the two languages make 6.
  ASSERT_EQ(navigator.ListDataTypes(list), 6);
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"bible+Synodal", "bible", "tstb", "text", "text+en", "text+sr-Latn"}));
  EXPECT_EQ(list[0].isReferenceScheme, 1);
  EXPECT_EQ(list[0].isText, 0);
  EXPECT_EQ(list[3].isReferenceScheme, 0);
  EXPECT_EQ(list[3].isText, 1);
  // Filled once.
  navigator.ListDataTypes(list);
  EXPECT_EQ(fake->listed, 1);
  EXPECT_EQ(navigator.GetSchemeList().size(), 3u);

  // "bible" keeps the named map's reference, which begins with it.
  std::vector<unicode::ustring> found;
  ASSERT_EQ(navigator.FindReferencesInRange(1, 25, U("bible"), found), 1);
  // The map's name is in lower case in a reference, while the data type list above keeps
  // "Synodal".
  EXPECT_EQ(Utf8(found[0]), "bible+synodal." + std::to_string(kJohn) + ".3.16");
  EXPECT_EQ(navigator.FindReferencesInRange(1, 25, U("tstb"), found), 1);
  EXPECT_EQ(navigator.FindReferencesInRange(1, 25, U("loeb"), found), 0);
  // An empty data type finds nothing, although as a prefix it would fit every reference.
  EXPECT_EQ(navigator.FindReferencesInRange(1, 25, U(""), found), 0);
}

TEST_F(ReferenceLookupsTest, TopicsThroughTheLookUp) {
  NavigationTitle title(NavigationBook("Default"), "Default");
  CReferenceNavigator navigator = Make(title);
  std::vector<unicode::ustring> found;
  // Only the part before the dot counts: ".x" is dropped, "en" goes to the look-up as the
  // language, and "topic+en" is put before each topic found.
  ASSERT_EQ(navigator.FindReferencesInRange(1, 0, U("topic+en.x"), found), 2);
  EXPECT_EQ(Utf8(found[0]), "topic+en.Love");
  EXPECT_EQ(Utf8(topics_->lastLanguage), "en");
  // Without a language the answers carry the bare "topic" prefix.
  EXPECT_EQ(navigator.FindReferencesInRange(1, 0, U("topic"), found), 2);
  EXPECT_EQ(Utf8(found[1]), "topic.Faith");

  // Places of a topic are spans of length 0.
  std::vector<SearchUtil::CArticleOffsetRange> spans;
  ASSERT_EQ(navigator.FindReferencePositions(U("topic+en.Love"), spans, 7), 2);
  EXPECT_EQ(topics_->lastFlags, 7u);
  // The place {3, 12} becomes a span that starts and ends at article 3, offset 12.
  EXPECT_EQ(spans[1], SearchUtil::CArticleOffsetRange(3, 12, 3, 12));

  // The look-up's rating passes through; a probe compares it with 2.
  topics_->rating = 37;
  EXPECT_EQ(navigator.RateReference(U("topic+en.Love"), U("topic"), 20, nullptr), 37);
  EXPECT_EQ(topics_->lastMinimum, 20);
  topics_->rating = 1;
  EXPECT_EQ(navigator.ProbeReference(U("topic+en.Love")), 0);
  // A probe asks for a minimum of 50 but judges the answer by its own limit: a rating of 1 gives
  // 0, a rating of 2 gives 4.
  EXPECT_EQ(topics_->lastMinimum, 50);
  topics_->rating = 2;
  // "text" references take the same way through the topic look-up as "topic" ones.
  EXPECT_EQ(navigator.ProbeReference(U("text.Love")), 4);
  topics_->throws = true;
  // An exception from the look-up does not leave the probe; it counts as not found.
  EXPECT_EQ(navigator.ProbeReference(U("topic+en.Love")), 0);
}

// The same look-ups through the search layer's topic look-up over a real
// title with fields: a Bible title in a named map whose field indexes are
// Greek and Serbian in Latin letters.
TEST_F(ReferenceLookupsTest, TextReferencesThroughTheFieldIndexes) {
  vestamar::test::BookIndexSpec book = NavigationBook("Synodal");
  // With no scriptures the list below has no "tstb" entry, so it holds 5 data types: two for the
  // Bible and three for text.
  book.scriptures.clear();
  book.refBookMap = JohnBookMap("Synodal", static_cast<std::int32_t>(book.refToArticles->size()));
  // These become the last two data types, "text+el" and "text+sr-Latn", in this order.
  book.languages = std::vector<std::uint16_t>{field_testing::kGreek, field_testing::kSerbianLatin};
  field_testing::FieldTitleOptions options;
  options.titleOptions = indexes::ITitleBook::kBibleReferenceIndexes;
  options.refMapName = "Synodal";
  auto title = field_testing::MakeFieldTitle(options, book);
  // The title object is borrowed from the holder above, which therefore has to stay in scope as
  // long as the navigator.
  CReferenceNavigator navigator(title->object.get(),
                                std::make_unique<KardoRes::CTopicLookup>(field_testing::kFixedLanguageList));
  std::vector<KardoRes::DataTypeEntry> list;
  ASSERT_EQ(navigator.ListDataTypes(list), 5);
  // The title writes its map's name as it keeps it, in lower case.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"bible+synodal", "bible", "text", "text+el", "text+sr-Latn"}));

  std::vector<ResUtil::CResolvedReference> matches;
  EXPECT_EQ(navigator.RateReference(U("text+el.grace"), U("text+el"), 0, &matches), 100);
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(Utf8(matches[0].text), "text+el.grace");
  // Emptied so that the count below is that of the next call alone.
  matches.clear();
  // The shortened word still rates, but at 60 instead of 100, and two matches are recorded instead
  // of one.
  EXPECT_EQ(navigator.RateReference(U("text+el.grac"), U("text+el"), 0, &matches), 60);
  EXPECT_EQ(matches.size(), 2u);
  EXPECT_EQ(navigator.RateReference(U("text+el.mercy"), U("text+el"), 0, nullptr), 0);

  // The probe only tells present (4) from absent (0); the rating of 100 itself is not handed out.
  EXPECT_EQ(navigator.ProbeReference(U("text+el.grace")), 4);
  EXPECT_EQ(navigator.ProbeReference(U("text+el.mercy")), 0);
  // Where a text reference occurs is not known here: no spans.
  std::vector<SearchUtil::CArticleOffsetRange> spans;
  EXPECT_EQ(navigator.FindReferencePositions(U("text+el.grace"), spans, 0), 0);
}

TEST_F(ReferenceLookupsTest, BibleAndScriptureRatingsAndPlaces) {
  NavigationTitle title(NavigationBook("Default"), "Default");
  CReferenceNavigator navigator = Make(title);
  struct Case {
    std::string reference;
    int score;
  };
  // 100 is a reference that is fully there, 80 one that is only partly there, 0 one that is
  // missing.
  const std::vector<Case> cases = {
      {john_ + ".3.16", 100}, {john_ + ".3.99", 80}, {john_ + ".9", 0}, {"tstb.1.7", 80}, {"tstb.2.1", 100}};
  for (const Case& c : cases) {
    std::vector<ResUtil::CResolvedReference> matches;
    // The first four characters are all of "tstb" but only "bibl" of "bible". Both record a match,
    // since the data type is compared as a prefix of the reference text.
    EXPECT_EQ(navigator.RateReference(U(c.reference), U(c.reference.substr(0, 4)), 0, &matches), c.score)
        << c.reference;
    EXPECT_EQ(matches.size(), c.score > 0 ? 1u : 0u) << c.reference;
  }
  // A partly present verse is recorded with the span it was found at.
  std::vector<ResUtil::CResolvedReference> matches;
  ASSERT_EQ(navigator.RateReference(U(john_ + ".3.99"), U("bible"), 0, &matches), 80);
  ASSERT_EQ(matches.size(), 1u);
  ASSERT_EQ(matches[0].ranges.size(), 1u);
  EXPECT_EQ(matches[0].ranges[0].StartArticle(), 2u);
  // A data type the canonical text does not begin with records nothing.
  matches.clear();
  EXPECT_EQ(navigator.RateReference(U(john_ + ".3.16"), U("tstb"), 0, &matches), 100);
  EXPECT_TRUE(matches.empty());

  std::vector<SearchUtil::CArticleOffsetRange> spans;
  ASSERT_EQ(navigator.FindReferencePositions(U(john_ + ".3.16"), spans, 0), 1);
  EXPECT_EQ(spans[0], SearchUtil::CArticleOffsetRange(1, 20, 1, 30));
  EXPECT_EQ(navigator.FindReferencePositions(U("loeb.1"), spans, 0), 0);
  EXPECT_EQ(navigator.ProbeReference(U(john_ + ".3.16")), 4);
  // A Bible reference the title lacks probes as 1, not as the 0 that a missing topic or text
  // gives.
  EXPECT_EQ(navigator.ProbeReference(U(john_ + ".9")), 1);
}

}  // namespace
}  // namespace resource::testing

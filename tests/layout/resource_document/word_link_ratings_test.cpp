/*
 * Checks how word links are rated for depth, breadth and ease, by two routes. In the first, the
 * caller fills a record with type, subtype and publisher, and the calculator writes its result
 * into that same record. In the second, those three values come from an opened title and the
 * results go to separate out pointers. In the cases here the three ratings agree, so one expected
 * number serves for each.
 */
#include "layout/resource_document/word_link_ratings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "../title/hvr_title_fixture.h"
#include "refs/system/bible_reference_data.h"

namespace {

using HvrUtil::CWordLinkRatingCalculator;
using HvrUtil::WordLinkRating;

TEST(WordLinkRatingsTest, CalculatorsRateByTypeSubtypeAndPublisher) {
  struct Case {
    std::int32_t type, subtype, publisher;
    const char16_t* name;
    std::int32_t want;
  };
  // Neighbouring rows mostly differ in one input, so a failing row points at the rule behind it.
  // For type 1 and "bible+x", publisher 3 gives 91, publisher 4 gives 90 and publisher 10 gives
  // 89.
  const Case cases[] = {
      // Bibles.
      {1, 0, 3, u"bible+x", 91},
      {1, 0, 10, u"bible+x", 89},
      {1, 0, 4, u"bible+x", 90},
      {1, 2, 3, u"bible", 90},
      {1, 0, 3, u"bible", 91},
      {2, 0, 0, u"bible", 70},
      {29, 0, 0, u"bible", 60},
      {29, 0, 0, u"text", 50},
      {7, 0, 0, u"bible+kjv", 50},
      // Lexicons.
      {46, 30, 3, u"strongs+h", 95},
      {46, 30, 4, u"strongs+h", 90},
      {46, 30, 3, u"strongs", 95},
      {46, 31, 3, u"strongs+g", 80},
      // A dictionary of publisher 5012: 95 for all but the Bible names.
      {46, 10, 5012, u"text+en", 95},
      {46, 10, 5012, u"strongs+g", 95},
      {46, 10, 5012, u"topic", 95},
      {46, 10, 5012, u"bible", 50},
      {46, 10, 5012, u"bible+nasb", 50},
      {46, 10, 2, u"text", 95},
      {46, 10, 7, u"text", 90},
      // The default by type.
      {13, 0, 0, u"text", 80},
      {14, 0, 0, u"morph", 80},
      {23, 0, 0, u"", 80},
      {99, 0, 0, u"text", 50},
      {13, 0, 0, u"+bible", 80},  // an empty part before "+" names nothing
      {13, 0, 0, u"Bible", 80},   // names are exact
  };
  for (const Case& c : cases) {
    WordLinkRating rating;
    rating.type = c.type;
    rating.subtype = c.subtype;
    rating.publisher = c.publisher;
    ASSERT_TRUE(CWordLinkRatingCalculator::Get().PerformCalculation(c.name, &rating));
    const std::string label = UnicodeRangeToUTF8(std::u16string_view(c.name)) + " of " + std::to_string(c.type) +
                              "/" + std::to_string(c.subtype) + "/" + std::to_string(c.publisher);
    EXPECT_EQ(rating.depth, c.want) << label;
    EXPECT_EQ(rating.breadth, c.want) << label;
    EXPECT_EQ(rating.ease, c.want) << label;
    // The record carries input and output together, so the inputs must survive the calculation.
    EXPECT_EQ(rating.type, c.type) << label;
  }
}

TEST(WordLinkRatingsTest, ANullRecordIsHandledByNone) {
  EXPECT_FALSE(CWordLinkRatingCalculator::Get().PerformCalculation(u"bible", nullptr));
  EXPECT_FALSE(CWordLinkRatingCalculator::Get().PerformCalculation(u"other", nullptr));
}

class TitleWordLinkRatingsTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite opens a title.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
};

TEST_F(TitleWordLinkRatingsTest, RatingsComeFromTheTitlesVersion) {
  // Static because the handler is a lambda without captures and can reach the counter no other
  // way. It is set to zero again so that a repeated run in one process starts fresh.
  static int reports = 0;
  reports = 0;
  const AssertionHandler saved = g_assertionHandler;
  g_assertionHandler = [](AssertionInfo&) { ++reports; };

  hvr_testing::TitleIdentity lexicon;
  lexicon.type = 46;
  lexicon.subtype = 30;
  lexicon.publisher = 3;
  auto files = hvr_testing::OpenedTitle(lexicon);
  // -1 is not a rating expected here, so it marks an out value that was never written.
  std::int32_t depth = -1, breadth = -1, ease = -1;
  EXPECT_TRUE(HvrUtil::GetWordLinkRatings(files->object.get(), u"strongs+h", &depth, &breadth, &ease));
  EXPECT_EQ(depth, 95);
  EXPECT_EQ(breadth, 95);
  EXPECT_EQ(ease, 95);
  // Outs may be left out, all of them included.
  depth = breadth = ease = -1;
  EXPECT_TRUE(HvrUtil::GetWordLinkRatings(files->object.get(), u"text", nullptr, &breadth, nullptr));
  EXPECT_EQ(breadth, 90);
  EXPECT_EQ(depth, -1);
  EXPECT_EQ(ease, -1);
  EXPECT_TRUE(HvrUtil::GetWordLinkRatings(files->object.get(), u"bible", nullptr, nullptr, nullptr));
  // Every name is handled, so nothing is reported.
  EXPECT_EQ(reports, 0);
  // The handler is global, so the saved one has to return before other tests run. The checks above
  // are EXPECT ones, which do not leave the function early.
  g_assertionHandler = saved;
}

// The false result alone is not enough: the callers' values must also stay as they were.
TEST_F(TitleWordLinkRatingsTest, ANullTitleWritesNothing) {
  std::int32_t depth = -1, breadth = -1, ease = -1;
  EXPECT_FALSE(HvrUtil::GetWordLinkRatings(nullptr, u"bible", &depth, &breadth, &ease));
  EXPECT_EQ(depth, -1);
  EXPECT_EQ(breadth, -1);
  EXPECT_EQ(ease, -1);
}

}  // namespace

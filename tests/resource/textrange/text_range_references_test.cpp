// The references of a text range, the range of a reference, the ranges of
// a reference's places and the positions of search hits, over a resource
// whose navigation and stock answers come from tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/params/parameter_text.h"
#include "core/unicode/ustring.h"
#include "fake_reference_resource.h"
#include "range_title_fixture.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_searches.h"
#include "searchindex/article_offset_range.h"

namespace text_range_references_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using text_range_testing::ArticleTexts;
using text_range_testing::Entry;
using text_range_testing::FakeReferenceResource;
using text_range_testing::RangeTitle;
using Places = KardoRes::ITextRangeReferenceSource::Places;

std::vector<std::string> ReferenceTexts(const std::vector<unicode::ustring>& list) {
  std::vector<std::string> out;
  for (const unicode::ustring& text : list) out.emplace_back(text.begin(), text.end());
  return out;
}

// Three articles of 40 positions each (39 units and the paragraph end):
// article a starts at 40 a.
std::vector<ArticleTexts> ThreeArticles() {
  const std::u16string line(39, u'x');
  return {{std::nullopt, std::vector<std::u16string>{line}},
          {std::nullopt, std::vector<std::u16string>{line}},
          {std::nullopt, std::vector<std::u16string>{line}}};
}

// The Bible scheme covers (0, 10) to (2, 30); references of John 3, one of
// them running across articles, and one (3:10) lying inside 3:4.
class References : public ::testing::Test {
 protected:
  References() : made(ThreeArticles()) {}
  void SetUp() override {
    ASSERT_TRUE(made.referenceData);
    ASSERT_TRUE(made.opened);
    resource.schemes = {Entry(u"bible", 0, 10, 2, 30), Entry(u"bible+synodal", 2, 31, 2, 38)};
    resource.references = {
        Entry(u"bible.43.3.1", 0, 10, 0, 20), Entry(u"bible.43.3.2", 0, 20, 0, 35),
        Entry(u"bible.43.3.3", 0, 35, 1, 5),  Entry(u"bible.43.3.4", 1, 5, 1, 30),
        Entry(u"bible.43.3.10", 1, 8, 1, 9),  Entry(u"bible.43.3.5", 1, 30, 2, 10),
        Entry(u"bible.43.3.6", 2, 10, 2, 30),
    };
    range = std::make_unique<CKardoResourceTextRange>();
    range->Init(&resource, &made.title());
  }
  void Set(std::int32_t start, std::int32_t end) {
    range->SetStart(start);
    range->SetEnd(end);
  }
  std::vector<std::string> Get(const char16_t* name, bool single, std::uint32_t maximum = 100) {
    std::vector<unicode::ustring> list;
    const std::uint32_t count = range->GetReferences(name, maximum, list, single);
    EXPECT_EQ(list.size(), count);
    return ReferenceTexts(list);
  }

  RangeTitle made;
  FakeReferenceResource resource;
  std::unique_ptr<CKardoResourceTextRange> range;
};

TEST_F(References, SingleReferenceOfARange) {
  struct Case {
    std::int32_t start, end;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Ending at the coverage's start: the first reference, no end part.
      {2, 10, {"bible.43.3.1"}},
      // Inside: from the start's reference to the end's.
      {25, 47, {"bible.43.3.2-43.3.4"}},
      // The last reference beginning before the end, though inside another.
      {25, 50, {"bible.43.3.2-43.3.10"}},
      // An end where a reference begins takes the one before it.
      {25, 45, {"bible.43.3.2-43.3.3"}},
      // An end after the coverage takes the reference at its end.
      {95, 115, {"bible.43.3.6"}},
      // Before the coverage, or after it: nothing.
      {0, 5, {}},
      {111, 119, {}},
  };
  for (const Case& c : cases) {
    Set(c.start, c.end);
    EXPECT_EQ(c.expected, Get(u"bible", true)) << c.start << ".." << c.end;
  }
}

TEST_F(References, EveryReferenceWalkListsOverlapsAndStopsAfterTheFirstPastTheEnd) {
  // (0, 25) to (1, 10): 3:2 starts before and ends inside; 3:3 lies inside;
  // 3:4 starts inside and ends after: listed, and the walk stops, so 3:10,
  // inside the range but after 3:4, is not reached.
  Set(25, 50);
  EXPECT_EQ((std::vector<std::string>{"bible.43.3.2", "bible.43.3.3", "bible.43.3.4"}), Get(u"bible", false));
  // The navigation path is not cut by the maximum.
  EXPECT_EQ(3u, Get(u"bible", false, 1).size());
  // A name without a scheme record has no references.
  EXPECT_TRUE(Get(u"strongs+g", false).empty());
}

TEST_F(References, StockReferencesAreCutToTheMaximum) {
  FakeReferenceResource stock(true);
  stock.stockReferences = {u"x.1", u"x.2", u"x.3"};
  CKardoResourceTextRange stocked;
  stocked.Init(&stock, &made.title());
  stocked.SetStart(3);
  stocked.SetEnd(50);
  std::vector<unicode::ustring> list;
  EXPECT_EQ(1u, stocked.GetReferences(u"x", 1, list, false));
  EXPECT_EQ((std::vector<std::string>{"x.1"}), ReferenceTexts(list));
  list.clear();
  EXPECT_EQ(0u, stocked.GetReferences(u"", 5, list, false));
  EXPECT_EQ((std::vector<std::string>{"stock x"}), stock.asked);
}

TEST_F(References, TopicReferencesLeaveOutAnEndArticleReachedAtItsStart) {
  resource.schemes.push_back(Entry(u"topic+en", 0, 0, 2, 39));
  resource.topicsByArticle = {{0, {u"topic+en.Grace"}}, {1, {u"topic+en.Light"}}};
  Set(5, 40);  // to offset 0 of article 1
  EXPECT_EQ((std::vector<std::string>{"topic+en.Grace"}), Get(u"topic+en", false));
  EXPECT_EQ((std::vector<std::int32_t>{0}), resource.topicArticlesAsked);
  Set(5, 41);
  EXPECT_EQ((std::vector<std::string>{"topic+en.Grace", "topic+en.Light"}), Get(u"topic+en", false));
}

TEST_F(References, ALookupFailureInTheSingleReferenceIsLoggedAndEndsTheList) {
  resource.failLookups = true;
  Set(25, 50);
  testing::internal::CaptureStdout();
  const std::vector<std::string> found = Get(u"bible", true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(found.empty());
  EXPECT_NE(std::string::npos, out.find("GetReferences")) << out;
}

TEST_F(References, AllReferencesOfTheSchemesTheRangeOverlaps) {
  std::vector<unicode::ustring> list;
  Set(0, 50);
  EXPECT_EQ(1u, range->GetAllReferences(list));
  EXPECT_EQ((std::vector<std::string>{"bible"}), ReferenceTexts(list));
  list.clear();
  Set(100, 119);
  EXPECT_EQ((std::vector<std::string>{"bible", "bible+synodal"}),
            (range->GetAllReferences(list), ReferenceTexts(list)));
}

TEST_F(References, SchemeRecordsByName) {
  KardoRes::SchemeEntry record;
  ASSERT_TRUE(range->FindSchemeRecord(u"bible+synodal", record));
  EXPECT_EQ(2, record.startArticle);
  EXPECT_EQ(31, record.startOffset);
  EXPECT_EQ(38, record.endOffset);
  EXPECT_FALSE(range->FindSchemeRecord(u"josephus", record));
}

TEST_F(References, FindReferencePlacesTheRange) {
  // A scripture reference: its span (ends one past, as the navigation's).
  Set(0, 0);
  EXPECT_EQ(0, range->FindReference(u"bible.43.3.4"));
  EXPECT_EQ(45, range->GetStartPosition());
  EXPECT_EQ(70, range->GetEndPosition());
  EXPECT_EQ(1, range->FindReference(u"bible.43.3.9"));

  // A topic ends with the contents entry that holds its place, wherever
  // the end was before; without a next entry, with its article.
  resource.topicPlaces = {SearchUtil::CArticleOffsetRange(1, 3, 1, 3)};
  resource.nextEntry = std::make_pair(1, 20);
  Set(0, 119);
  EXPECT_EQ(0, range->FindReference(u"topic+en.Light"));
  EXPECT_EQ(43, range->GetStartPosition());
  EXPECT_EQ(60, range->GetEndPosition());
  resource.nextEntry.reset();
  EXPECT_EQ(0, range->FindReference(u"topic+en.Light"));
  EXPECT_EQ(80, range->GetEndPosition());
  resource.topicPlaces.clear();
  EXPECT_EQ(1, range->FindReference(u"topic+en.Nowhere"));

  // With stock indexes only a full score with a place counts.
  FakeReferenceResource stock(true);
  CKardoResourceTextRange stocked;
  stocked.Init(&stock, &made.title());
  stock.stockScore = 100;
  stock.stockPlaces = {SearchUtil::CArticleOffsetRange(2, 4, 2, 9)};
  EXPECT_EQ(0, stocked.FindReference(u"x.1"));
  EXPECT_EQ(84, stocked.GetStartPosition());
  EXPECT_EQ(89, stocked.GetEndPosition());
  stock.stockScore = 80;
  EXPECT_EQ(1, stocked.FindReference(u"x.1"));
}

TEST_F(References, SetFromArticleOffsetRange) {
  const SearchUtil::CArticleOffsetRange place(1, 3, 1, 9);
  range->SetFromArticleOffsetRange(place, false);
  EXPECT_EQ(43, range->GetStartPosition());
  EXPECT_EQ(49, range->GetEndPosition());
  resource.nextEntry = std::make_pair(2, 0);
  range->SetFromArticleOffsetRange(place, true);
  EXPECT_EQ(43, range->GetStartPosition());
  EXPECT_EQ(80, range->GetEndPosition());
  range->SetFromArticleOffsetRange(SearchUtil::CArticleOffsetRange(1, 3, 1, 3), false);
  EXPECT_EQ(range->GetStart(), range->GetEnd());
}

TEST_F(References, ReferenceRangesAskTheirMinimumScore) {
  const Places first = {SearchUtil::CArticleOffsetRange(0, 1, 0, 2), SearchUtil::CArticleOffsetRange(1, 1, 1, 2)};
  const Places second = {SearchUtil::CArticleOffsetRange(2, 1, 2, 2)};
  struct Case {
    bool stock;
    int score;
    std::uint32_t maximum;
    int minimum;
    std::size_t made;
  };
  const Case cases[] = {
      {true, 100, 5, 100, 3}, {true, 90, 5, 100, 0}, {false, 80, 5, 80, 3},
      {false, 79, 5, 80, 0},  {false, 100, 2, 80, 2},
  };
  for (const Case& c : cases) {
    FakeReferenceResource fake(c.stock);
    fake.lookupScore = c.score;
    fake.lookupGroups = {first, second};
    std::vector<std::unique_ptr<CKardoResourceTextRange>> ranges;
    EXPECT_EQ(c.made == 0, KardoRes::FindReferenceRanges(fake, made.title(), u"bible.43.3.16", c.maximum, ranges));
    EXPECT_EQ((std::vector<int>{c.minimum}), fake.minimumsAsked);
    ASSERT_EQ(c.made, ranges.size());
    if (c.made > 0) {
      EXPECT_EQ(1, ranges[0]->GetStartPosition());
      EXPECT_EQ(41, ranges[1]->GetStartPosition());
    }
  }
}

TEST_F(References, RunSearchGivesThePositionsOfItsHits) {
  std::vector<unicode::ustring> positions;
  EXPECT_EQ(S_OK, KardoRes::RunSearch(resource, made.title(), u"love", u"|match=exact|field=jesus", 0, positions));
  EXPECT_TRUE(positions.empty());
  EXPECT_EQ((std::vector<std::string>{"love"}), resource.queries);
  EXPECT_EQ(u"exact", std::u16string(LookupNameValue(resource.searchOptions, u"match").c_str()));

  // Were the search to give hits: one inside an article, one across two.
  resource.searchHits = {SearchUtil::CArticleOffsetRange(1, 2, 1, 5), SearchUtil::CArticleOffsetRange(0, 30, 1, 4)};
  EXPECT_EQ(S_OK, KardoRes::RunSearch(resource, made.title(), u"love", u"", 0, positions));
  EXPECT_EQ((std::vector<std::string>{"HVR-AOL:1.2.3", "HVR-AOL:0.30.14"}), ReferenceTexts(positions));
}

}  // namespace
}  // namespace text_range_references_test

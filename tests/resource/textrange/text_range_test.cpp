// The text range: endpoints and bounds, articles through the title's cache,
// the list walk of a copy, and the plain text between two endpoints.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/resource_text_range.h"
#include "core/log/log.h"
#include "core/unicode/ustring.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/copy/copy_data.h"
#include "range_title_fixture.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "support/captured_log.h"
#include "support/recorded_assertions.h"

namespace text_range_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using Endpoint = KardoRes::CKardoResourceTextRangeEndpoint;
using text_range_testing::ArticleTexts;
using text_range_testing::FakeTextRangeResource;
using text_range_testing::RangeTitle;
using Texts = std::vector<std::u16string>;

// Builds the result from iterators rather than from a terminated pointer, so the closing 0 unit
// that GetPlainText writes stays in the string. That is why the expectations append u'\0', and why
// an empty copy has size 1 rather than 0.
std::u16string PlainBetween(CKardoResourceTextRange& range, const Endpoint& from, const Endpoint& to) {
  const unicode::ustring text = range.GetPlainText(from, to);
  return std::u16string(text.begin(), text.end());
}

// Reads the endpoints the range holds at the time of the call, so a test that moves an end and
// calls this again gets the new text.
std::u16string Plain(CKardoResourceTextRange& range) { return PlainBetween(range, range.GetStart(), range.GetEnd()); }

// The fourth value is the raw offset, and -1 means that none was given. For example At(20, 1, 2)
// is linear position 20, which is offset 2 in article 1, as that article starts at 18.
Endpoint At(std::int32_t linear, std::uint32_t article, std::int32_t offset, std::int32_t raw = -1) {
  return Endpoint{linear, article, offset, raw};
}

// Four articles, by linear position:
//   0  "Head A" (header, 7) | 7 "alpha" 13 "beta" (body, 11)      ends 18
//   18 "Head B" (header, 7) | 25 "gamma" (body, 6)                ends 31
//   31 "delta" (body only, 6)                                     ends 37
//   37 "Last" (header only, 5)                                    ends 42
std::vector<ArticleTexts> FourArticles() {
  // Each paragraph takes one position more than its letters, so "alpha" and "beta" give 6 + 5 =
  // 11. A nullopt leaves the list out altogether, which the tests tell apart from a list that is
  // there. The linear positions in the tests below depend on these lengths, so changing a text
  // here shifts them.
  return {
      {Texts{u"Head A"}, Texts{u"alpha", u"beta"}},
      {Texts{u"Head B"}, Texts{u"gamma"}},
      {std::nullopt, Texts{u"delta"}},
      {Texts{u"Last"}, std::nullopt},
  };
}

// Holds one opened title, one resource and a range bound to both. Members are destroyed in reverse
// order, so the range goes before the resource and the title it was made from; keep it declared
// last.
class TextRange : public ::testing::Test {
 protected:
  explicit TextRange(bool continuous = true) : made(FourArticles(), continuous) {}
  // A failed ASSERT here is fatal, so the test body does not run and no test uses the null range.
  void SetUp() override {
    ASSERT_TRUE(made.referenceData);
    ASSERT_TRUE(made.opened);
    range = made.Range(resource);
  }
  // Asks the range anew at each call, since LoadArticle and the list steps can replace the current
  // article and a pointer kept from before would then name the old one.
  CArticle* Current() { return range->GetCurrentArticle(); }

  RangeTitle made;
  FakeTextRangeResource resource;
  std::unique_ptr<CKardoResourceTextRange> range;
};

// Uses the same four articles with the title's continuous setting off, so a difference in copied
// text comes from that setting alone.
class NotContinuous : public TextRange {
 protected:
  NotContinuous() : TextRange(false) {}
};

// Runs short sequences of SetStart and SetEnd and compares both endpoints afterwards. The endpoint
// set last wins: if it would cross the other one, the other is moved to the same place.
TEST_F(TextRange, EndpointsKeepTheirOrderAndTheBounds) {
  struct Step {
    char which;  // 's' SetStart, 'e' SetEnd
    std::int32_t linear;
    std::int32_t raw;
  };
  struct Case {
    const char* name;
    // First and last article for SetBounds, both included. Without a value the range keeps the
    // bounds it got from the title.
    std::optional<std::pair<std::int32_t, std::int32_t>> bounds;
    std::vector<Step> steps;
    Endpoint start;
    Endpoint end;
  };
  // In the first case start 3 and end 20 are in order; then start 35 passes the end, so both
  // become 35, which is article 2 (from 31) at offset 4, and the end takes over raw offset 2 as
  // well. An end of -1 keeps the raw offset 4 it was given, while an end of 50 is replaced by the
  // whole bound and loses its raw offset 3.
  const std::vector<Case> cases = {
      {"start after the end moves the end", {}, {{'s', 3, -1}, {'e', 20, -1}, {'s', 35, 2}},
       At(35, 2, 4, 2), At(35, 2, 4, 2)},
      {"end before the start moves the start", {}, {{'s', 20, -1}, {'e', 10, 1}}, At(10, 0, 10, 1),
       At(10, 0, 10, 1)},
      {"an end alone leaves the start unset", {}, {{'e', 10, -1}}, Endpoint{}, At(10, 0, 10)},
      {"-1 is the upper bound", {}, {{'s', 0, -1}, {'e', -1, 4}}, At(0, 0, 0), At(42, 3, 5, 4)},
      {"past the upper bound: the bound, raw offset too", {}, {{'s', 0, -1}, {'e', 50, 3}}, At(0, 0, 0),
       At(42, 3, 5)},
      {"article starts and ends", {}, {{'s', 18, -1}, {'e', 31, -1}}, At(18, 1, 0), At(31, 2, 0)},
      {"bounds of articles 1 to 2: before the lower", {{1, 2}}, {{'s', 5, 2}, {'e', 20, -1}}, At(18, 1, 0),
       At(20, 1, 2)},
      {"bounds of articles 1 to 2: past the upper", {{1, 2}}, {{'s', 20, -1}, {'e', 40, 1}}, At(20, 1, 2),
       At(37, 3, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new range for each case, so that neither endpoints nor bounds carry over from the case
    // before.
    auto fresh = made.Range(resource);
    if (c.bounds) fresh->SetBounds(c.bounds->first, c.bounds->second);
    for (const Step& step : c.steps) {
      if (step.which == 's')
        fresh->SetStart(step.linear, step.raw);
      else
        fresh->SetEnd(step.linear, step.raw);
    }
    EXPECT_EQ(c.start, fresh->GetStart());
    EXPECT_EQ(c.end, fresh->GetEnd());
  }
}

TEST_F(TextRange, BoundsComeFromTheTitleOrTheArticlesGiven) {
  EXPECT_EQ(At(0, 0, 0), range->GetLowerBound());
  // No article follows the last one, so the title's end is written as offset 5 of article 3. The
  // end of an inner article is written as offset 0 of the next article instead.
  EXPECT_EQ(At(42, 3, 5), range->GetUpperBound());
  range->SetBounds(1, 1);
  EXPECT_EQ(At(18, 1, 0), range->GetLowerBound());
  // The end of article 1 is the start of article 2.
  EXPECT_EQ(At(31, 2, 0), range->GetUpperBound());
  range->SetBoundsFromTitle();
  EXPECT_EQ(At(42, 3, 5), range->GetUpperBound());
}

// An article owns its positions from its start up to, but not including, the next start: 17 is
// still article 0 and 18 is article 1. Past the end of the title there is no clamping here: 100
// gives the last article with offset 100 - 37 = 63.
TEST_F(TextRange, FindArticleAtArticleStartsAndEnds) {
  struct Case {
    std::int32_t linear;
    std::uint32_t article;
    std::int32_t offset;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{17, 0, 17}, Case{18, 1, 0}, Case{30, 1, 12}, Case{31, 2, 0},
                        Case{36, 2, 5}, Case{37, 3, 0}, Case{42, 3, 5}, Case{100, 3, 63}}) {
    // Neither value occurs in the cases, so an output that FindArticle left unwritten would show
    // up as a mismatch.
    std::uint32_t article = 99;
    std::int32_t offset = -99;
    EXPECT_TRUE(range->FindArticle(c.linear, article, offset));
    EXPECT_EQ(c.article, article) << c.linear;
    EXPECT_EQ(c.offset, offset) << c.linear;
  }
}

// The position is the start's article and offset plus the distance to the end: start 20 is article
// 1 at offset 2, and 27 - 20 gives length 7. The formatted string ends in the same three numbers,
// 1.2.7.
TEST_F(TextRange, PositionAndItsText) {
  range->SetStart(20);
  range->SetEnd(27);
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t length = 0;
  range->GetPosition(article, offset, length);
  EXPECT_EQ(1u, article);
  EXPECT_EQ(2, offset);
  EXPECT_EQ(7, length);
  EXPECT_EQ(20, range->GetStartPosition());
  EXPECT_EQ(27, range->GetEndPosition());

  const unicode::ustring position = range->FormatPosition();
  EXPECT_EQ(unicode::ustring(u"HVR-AOL:1.2.7"), position);
  char16_t* handed = nullptr;
  ASSERT_EQ(S_OK, range->GetPositionString(&handed));
  ASSERT_NE(nullptr, handed);
  // The caller gets a buffer of its own, separate from the formatted string, and has to release it
  // with delete[].
  EXPECT_NE(static_cast<const char16_t*>(handed), position.c_str());
  EXPECT_EQ(std::u16string(u"HVR-AOL:1.2.7"), std::u16string(handed));
  delete[] handed;
  EXPECT_EQ(E_POINTER, range->GetPositionString(nullptr));
}

// The extent covers the whole article that the endpoint names, wherever in it the endpoint lies.
// An article outside the bounds collapses to an empty extent at the nearer bound: with bounds 18
// to 31, article 0 gives 18 to 18 and article 3 gives 31 to 31.
TEST_F(TextRange, ArticleExtentIsClampedToTheBounds) {
  const auto whole = range->GetArticleExtent(At(20, 1, 2));
  EXPECT_EQ(At(18, 1, 0), whole.first);
  EXPECT_EQ(At(31, 2, 0), whole.second);
  range->SetBounds(1, 1);
  const auto before = range->GetArticleExtent(At(3, 0, 3));
  EXPECT_EQ(At(18, 1, 0), before.first);
  EXPECT_EQ(At(18, 1, 0), before.second);
  const auto after = range->GetArticleExtent(At(40, 3, 3));
  EXPECT_EQ(At(31, 2, 0), after.first);
  EXPECT_EQ(At(31, 2, 0), after.second);
}

// Maps article offsets to a list and a position in it, then maps them back. In article 0 the
// header covers offsets 0 to 6 and the body starts at 7, so offset 12 is body position 12 - 7 = 5.
TEST_F(TextRange, OffsetsResolveToTheirLists) {
  ASSERT_TRUE(range->LoadArticle(0));
  CArticle* first = Current();
  struct Case {
    std::int32_t offset;
    std::uint32_t mode;
    bool header;
    std::int32_t position;
  };
  for (const Case& c : {Case{0, 0, true, 0}, Case{6, 0, true, 6}, Case{7, 0, false, 0}, Case{12, 0, false, 5},
                        Case{17, 0, false, 10}, Case{7, CKardoResourceTextRange::kOffsetIsListPosition, false, 0},
                        Case{9, CKardoResourceTextRange::kEndOfRange, false, 2}}) {
    CParaList* list = nullptr;
    // This start value is neither a valid position nor the -1 reported when no list matches, so a
    // result that was never written cannot pass.
    std::int32_t position = -2;
    range->ResolveOffset(c.offset, first, c.mode, position, list);
    EXPECT_EQ(c.header ? first->GetHeaderParaList() : first->GetBodyParaList(), list) << c.offset;
    EXPECT_EQ(c.position, position) << c.offset;
    // With true as the last argument the result is relative to the article, so it has to equal the
    // offset that went in. The next call names the list by a header flag instead of a pointer and
    // must agree.
    EXPECT_EQ(c.offset, range->ListPositionToLinear(position, list, first, true)) << c.offset;
    EXPECT_EQ(c.offset, range->ListPositionToLinear(position, c.header, first, true)) << c.offset;
  }

  // An article with only a header: an offset past it falls in no list.
  ASSERT_TRUE(range->LoadArticle(3));
  CParaList* list = nullptr;
  std::int32_t position = -2;
  // The header of article 3 has length 5 and covers offsets 0 to 4, so 5 is already outside it.
  // The list comes back null and the position -1, and a caller has to check for that before using
  // either.
  range->ResolveOffset(5, Current(), 0, position, list);
  EXPECT_EQ(nullptr, list);
  EXPECT_EQ(-1, position);
  // Linear positions of a later article add its cumulative start.
  range->ResolveOffset(2, Current(), 0, position, list);
  // Article 3 starts at 37, so position 2 of its header is 37 + 2 = 39. The article offset stays 2
  // even with the same false argument.
  EXPECT_EQ(39, range->ListPositionToLinear(position, list, Current(), false));
  EXPECT_EQ(2, range->ListPositionToArticleOffset(position, list, Current(), false));
}

// Articles loaded through one title are shared: a second range gets the very same object, and the
// cache count stays at 1.
TEST_F(TextRange, LoadArticleSharesTheTitlesCache) {
  vestamar::test::CapturedLog log(3);
  ASSERT_TRUE(range->LoadArticle(1));
  CArticle* loaded = Current();
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(1, loaded->GetArticleNumber());
  EXPECT_EQ(1, made.title().GetArticleCache().GetCount());
  // The current number again loads nothing.
  EXPECT_TRUE(range->LoadArticle(1));
  EXPECT_EQ(loaded, Current());

  // A second range attaches to the cached article.
  auto second = made.Range(resource);
  ASSERT_TRUE(second->LoadArticle(1));
  EXPECT_EQ(loaded, second->GetCurrentArticle());
  EXPECT_EQ(1, made.title().GetArticleCache().GetCount());
  EXPECT_NE(std::string::npos, log.text().find("Attaching to existing Article(1, 2, 0x")) << log.text();

  // The count itself is no article: refused before anything is loaded, and
  // the current article stays.
  EXPECT_FALSE(range->LoadArticle(4));
  // This is what -1 becomes in an unsigned article number, so the unset value is refused in the
  // same way as the first number past the last article.
  EXPECT_FALSE(range->LoadArticle(0xFFFFFFFF));
  EXPECT_EQ(loaded, Current());
  // A load that was tried and failed logs this text, so its absence shows that the number was
  // turned down beforehand.
  EXPECT_EQ(std::string::npos, log.text().find("Completely unable")) << log.text();
  EXPECT_EQ(1, made.title().GetArticleCache().GetCount());
}

// With the flag off, articles load as usual but the title's cache stays empty. Switching the flag
// on affects later loads: article 3 enters the cache, while articles 2 and 0, loaded before, do
// not, hence a count of 1.
TEST_F(TextRange, WithoutTheCacheFlagTheRangeKeepsItsArticle) {
  range->SetCacheFlag(false);
  ASSERT_TRUE(range->LoadArticle(2));
  EXPECT_EQ(2, Current()->GetArticleNumber());
  EXPECT_EQ(0, made.title().GetArticleCache().GetCount());
  ASSERT_TRUE(range->LoadArticle(0));
  EXPECT_EQ(0, Current()->GetArticleNumber());
  range->SetCacheFlag(true);
  ASSERT_TRUE(range->LoadArticle(3));
  EXPECT_EQ(1, made.title().GetArticleCache().GetCount());
}

TEST(TextRangeLoading, AnArticleWithoutListsIsNotRead) {
  ArticleTexts empty(std::nullopt, std::nullopt);
  // The article has no lists but still takes up 10 positions. After "Head" and "body", 5 each, it
  // spans 10 to 20, which puts the endpoints 13 and 15 used below inside it.
  empty.length = 10;
  RangeTitle made({{Texts{u"Head"}, Texts{u"body"}}, empty});
  ASSERT_TRUE(made.opened);
  FakeTextRangeResource resource;
  auto range = made.Range(resource);
  ASSERT_TRUE(range->LoadArticle(0));
  CArticle* before = range->GetCurrentArticle();
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_FALSE(range->LoadArticle(1));
  // A failed load leaves the earlier article current and adds nothing to the cache, whose single
  // entry is article 0.
  EXPECT_EQ(before, range->GetCurrentArticle());
  EXPECT_NE(std::string::npos, log.text().find("Completely unable to load article 1")) << log.text();
  EXPECT_EQ(1, made.title().GetArticleCache().GetCount());

  // A copy from it reports the failed load and writes nothing.
  range->SetStart(13);
  range->SetEnd(15);
  vestamar::test::RecordedAssertions assertions;
  EXPECT_EQ(std::u16string(1, u'\0'), Plain(*range));
  // Comparing the complete list of recorded expressions also shows that the failed load is
  // reported once and that no other assertion fires.
  EXPECT_EQ(std::vector<std::string>{"bArticleLoaded"}, assertions.expressions());
}

// The list argument is both input and output: each successful step replaces it with the
// neighbouring list, loading the neighbouring article where needed. Stepping back from a header
// lands on the body of the article before, not on its header.
TEST_F(TextRange, NextAndPreviousListsStayInsideTheBounds) {
  ASSERT_TRUE(range->LoadArticle(0));
  CParaList* list = Current()->GetHeaderParaList();
  ASSERT_TRUE(range->NextArticleList(list));
  EXPECT_EQ(Current()->GetBodyParaList(), list);
  ASSERT_TRUE(range->NextArticleList(list));
  EXPECT_EQ(1, Current()->GetArticleNumber());
  EXPECT_EQ(Current()->GetHeaderParaList(), list);
  ASSERT_TRUE(range->PrevArticleList(list));
  EXPECT_EQ(0, Current()->GetArticleNumber());
  EXPECT_EQ(Current()->GetBodyParaList(), list);
  ASSERT_TRUE(range->PrevArticleList(list));
  EXPECT_EQ(Current()->GetHeaderParaList(), list);
  EXPECT_FALSE(range->PrevArticleList(list));  // article 0

  // The upper bound at offset 0 of article 2: article 2 is not entered.
  range->SetBounds(1, 1);
  ASSERT_TRUE(range->LoadArticle(1));
  list = Current()->GetBodyParaList();
  // The upper bound of 31 is offset 0 of article 2. It names article 2 but takes in none of its
  // text, so the step is refused and article 1 stays current.
  EXPECT_FALSE(range->NextArticleList(list));
  EXPECT_EQ(1, Current()->GetArticleNumber());
  list = Current()->GetHeaderParaList();
  EXPECT_FALSE(range->PrevArticleList(list));  // below the lower bound
  // Bounds to article 2: its body follows, as it has no header.
  range->SetBounds(1, 2);
  list = Current()->GetBodyParaList();
  ASSERT_TRUE(range->NextArticleList(list));
  EXPECT_EQ(2, Current()->GetArticleNumber());
  EXPECT_EQ(Current()->GetBodyParaList(), list);
  // Article 3 has only a header, which precedes nothing of its own.
  range->SetBoundsFromTitle();
  ASSERT_TRUE(range->NextArticleList(list));
  EXPECT_EQ(Current()->GetHeaderParaList(), list);
  ASSERT_TRUE(range->PrevArticleList(list));
  EXPECT_EQ(2, Current()->GetArticleNumber());
}

TEST(TextRangeLists, ListsThatClaimToFlowTheWrongWayStepToTheNextArticle) {
  // A body whose first paragraph has the header style, and a header that
  // does not flow: neither may be its own neighbour.
  ArticleTexts flowingBody{Texts{u"Head"}, Texts{u"body"}};
  // The flow setting of a list does not decide which list comes next here. Following it blindly
  // from this body would lead to the body of the same article again, and a walk would never get
  // past it.
  flowingBody.bodyFlows = true;
  ArticleTexts stillHeader{Texts{u"Next"}, Texts{u"more"}};
  stillHeader.headerFlows = false;
  RangeTitle made({flowingBody, stillHeader});
  ASSERT_TRUE(made.opened);
  FakeTextRangeResource resource;
  auto range = made.Range(resource);
  ASSERT_TRUE(range->LoadArticle(0));
  CParaList* list = range->GetCurrentArticle()->GetBodyParaList();
  ASSERT_TRUE(range->NextArticleList(list));
  EXPECT_EQ(1, range->GetCurrentArticle()->GetArticleNumber());
  EXPECT_EQ(range->GetCurrentArticle()->GetHeaderParaList(), list);
  // The header that does not flow is still followed by its body.
  ASSERT_TRUE(range->NextArticleList(list));
  EXPECT_EQ(range->GetCurrentArticle()->GetBodyParaList(), list);
  ASSERT_TRUE(range->PrevArticleList(list));
  EXPECT_EQ(range->GetCurrentArticle()->GetHeaderParaList(), list);
  ASSERT_TRUE(range->PrevArticleList(list));
  EXPECT_EQ(0, range->GetCurrentArticle()->GetArticleNumber());
  EXPECT_EQ(range->GetCurrentArticle()->GetBodyParaList(), list);
  // Positions in that header are the article's first offsets.
  ASSERT_TRUE(range->LoadArticle(1));
  // Article 0 takes 5 + 5 = 10 positions, so header position 2 of article 1 is 10 + 2 = 12. Its
  // body comes after a header of 5, so body position 2 is 10 + 5 + 2 = 17.
  EXPECT_EQ(12, range->ListPositionToLinear(2, range->GetCurrentArticle()->GetHeaderParaList(),
                                            range->GetCurrentArticle(), false));
  EXPECT_EQ(17, range->ListPositionToLinear(2, range->GetCurrentArticle()->GetBodyParaList(),
                                            range->GetCurrentArticle(), false));

  // A copy over the flowing body goes on into the next article once.
  range->SetStart(0);
  range->SetEnd(-1);
  // Twelve units cover "Head", "body" and "Next". A body taken as its own neighbour would show as
  // a second "body" in place of "Next".
  EXPECT_EQ(u"Headbody" + std::u16string(u"Next"), Plain(*range).substr(0, 12));
}

TEST_F(TextRange, CopiesCrossListsAndArticles) {
  struct Case {
    std::int32_t start;
    std::int32_t end;
    std::u16string text;  // without the closing 0 unit
  };
  // The end is exclusive, and the end of a paragraph takes one position. For 8 to 15, positions 8
  // to 11 give "lpha", 12 gives the line feed and 13 and 14 give "be". A line feed is written
  // between paragraphs of one list but not between lists, so "beta" runs straight into "Head B".
  for (const Case& c : {
           Case{0, 42, u"Head Aalpha\nbetaHead BgammadeltaLast"},
           Case{3, 10, u"d Aalp"},
           Case{8, 15, u"lpha\nbe"},
           Case{15, 27, u"taHead Bga"},
           Case{7, 7, u""},
           // The start of the header list, up to article 2's first letter.
           Case{18, 32, u"Head Bgammad"},
           // An end at offset 0 of article 3.
           Case{29, 37, u"adelta"},
       }) {
    range->SetStart(c.start);
    range->SetEnd(c.end);
    EXPECT_EQ(c.text + u'\0', Plain(*range)) << c.start << "-" << c.end;
  }
  // Raw offsets replace the offsets: list positions, here equal to them.
  range->SetStart(18, 2);
  range->SetEnd(31, 3);
  EXPECT_EQ(std::u16string(u"ad Bgammadel") + u'\0', Plain(*range));
}

TEST_F(TextRange, AStartInNoListWritesNothing) {
  // The end of the title: offset 5 of an article that has only a header.
  range->SetStart(42);
  range->SetEnd(42);
  EXPECT_EQ(std::u16string(1, u'\0'), Plain(*range));
}

TEST_F(NotContinuous, ACopyStopsAfterAListThatDoesNotFlowOn) {
  range->SetStart(3);
  // The end lies in article 3, well past the text expected, so it is the flow setting and not the
  // end that stops the copy. It also stays in force for the second start below.
  range->SetEnd(40);
  // The header flows into its body; the body ends the copy.
  EXPECT_EQ(std::u16string(u"d Aalpha\nbeta") + u'\0', Plain(*range));
  range->SetStart(27);
  EXPECT_EQ(std::u16string(u"mma") + u'\0', Plain(*range));
}

// Both headers are marked as not flowing, yet the copy passes through every list up to the end,
// because the title is continuous. Starting at 1 drops the "H".
TEST(TextRangeCopy, ContinuousTextTakesEveryBodyAfterItsHeader) {
  ArticleTexts still{Texts{u"Head"}, Texts{u"body"}};
  still.headerFlows = false;
  ArticleTexts last{Texts{u"More"}, Texts{u"text"}};
  last.headerFlows = false;
  RangeTitle made({still, last}, true);
  ASSERT_TRUE(made.opened);
  FakeTextRangeResource resource;
  auto range = made.Range(resource);
  range->SetStart(1);
  range->SetEnd(-1);
  EXPECT_EQ(std::u16string(u"eadbodyMoretext") + u'\0', Plain(*range));
}

TEST(TextRangeCopy, AHeaderThatDoesNotFlowEndsTheCopy) {
  ArticleTexts still{Texts{u"Head"}, Texts{u"body"}};
  still.headerFlows = false;
  RangeTitle made({still, {Texts{u"More"}, Texts{u"text"}}});
  ASSERT_TRUE(made.opened);
  FakeTextRangeResource resource;
  auto range = made.Range(resource);
  range->SetStart(1);
  // Position 7 lies inside the body, which starts at 5. The copy therefore stops early because of
  // the header's flow setting, not because it reached its end.
  range->SetEnd(7);
  EXPECT_EQ(std::u16string(u"ead") + u'\0', Plain(*range));
}

// Neither endpoint has been set, so the start's article number is still -1. The copy logs an error
// instead of throwing, returns just the closing 0 unit and loads no article.
TEST_F(TextRange, ACopyFromAnUnsetStartLogsItsError) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(std::u16string(1, u'\0'), Plain(*range));
  EXPECT_NE(std::string::npos, log.text().find("Error, article number is -1!")) << log.text();
  EXPECT_NE(std::string::npos, log.text().find("KardoRes")) << log.text();
  EXPECT_EQ(nullptr, Current());
}

// Records the lists a walk begins, with their ranges.
struct ListWalkLog : HvrUtil::CFromStartToEndFunctor {
  // The list is recorded before the limit is tested, so the list on which the walk stops is
  // included. With stopAfter at 2 the first call returns true (1 < 2) and the second false,
  // leaving two entries.
  bool BeginParaList(CParaList* list, std::int32_t start, std::int32_t end, std::int32_t) override {
    lists.push_back(list);
    ranges.emplace_back(start, end);
    return lists.size() < stopAfter;
  }
  // Plain pointers that own nothing. They are compared with lists of articles loaded again later,
  // which works because the range shares its articles through the title's cache.
  std::vector<CParaList*> lists;
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  std::size_t stopAfter = 100;
};

TEST_F(TextRange, WalkRangeVisitsTheListsACopyWrites) {
  range->SetStart(3);
  range->SetEnd(32);
  ListWalkLog walk;
  range->WalkRange(range->GetStart(), range->GetEnd(), walk);
  ASSERT_EQ(5u, walk.lists.size());
  ASSERT_TRUE(range->LoadArticle(0));
  EXPECT_EQ(Current()->GetHeaderParaList(), walk.lists[0]);
  EXPECT_EQ(Current()->GetBodyParaList(), walk.lists[1]);
  ASSERT_TRUE(range->LoadArticle(1));
  EXPECT_EQ(Current()->GetHeaderParaList(), walk.lists[2]);
  EXPECT_EQ(Current()->GetBodyParaList(), walk.lists[3]);
  ASSERT_TRUE(range->LoadArticle(2));
  EXPECT_EQ(Current()->GetBodyParaList(), walk.lists[4]);
  // A list that is left at its end gets an end one past its length: the header is 7 long, so its
  // range is 3 to 8. The last list stops at the range's end instead: 32 is offset 1 of article 2,
  // which gives 0 to 1.
  EXPECT_EQ(std::make_pair(3, 8), walk.ranges[0]);  // to the list's length + 1
  EXPECT_EQ(std::make_pair(0, 1), walk.ranges[4]);

  // A walk the functor stops goes no further.
  ListWalkLog stopped;
  stopped.stopAfter = 2;
  range->WalkRange(range->GetStart(), range->GetEnd(), stopped);
  EXPECT_EQ(2u, stopped.lists.size());
  // From an unset start nothing is walked.
  ListWalkLog none;
  // The walk goes by the endpoints passed in, not by those the range holds, so an unset start has
  // no effect even though the range itself has a valid one.
  range->WalkRange(Endpoint{}, range->GetEnd(), none);
  EXPECT_TRUE(none.lists.empty());
}

TEST_F(TextRange, CopyFromLeavesTheCurrentArticleAndTheCacheFlag) {
  range->SetBounds(1, 2);
  range->SetStart(20);
  range->SetEnd(33, 2);
  range->SetViewFlag(true);
  range->SetPopupFlag(true);
  // Gives the source a current article, so that the null current article of the copy shows it was
  // left out and not merely absent from the source.
  ASSERT_TRUE(range->LoadArticle(2));

  CKardoResourceTextRange copy;
  // Set to the opposite of the source's flag before copying, since with equal flags the check
  // below could not tell whether CopyFrom had touched it.
  copy.SetCacheFlag(false);
  copy.CopyFrom(*range);
  EXPECT_EQ(range->GetStart(), copy.GetStart());
  EXPECT_EQ(range->GetEnd(), copy.GetEnd());
  EXPECT_EQ(range->GetLowerBound(), copy.GetLowerBound());
  EXPECT_EQ(range->GetUpperBound(), copy.GetUpperBound());
  EXPECT_EQ(range->GetResource(), copy.GetResource());
  EXPECT_EQ(range->GetTitle(), copy.GetTitle());
  EXPECT_EQ(range->GetArticleIndex(), copy.GetArticleIndex());
  EXPECT_TRUE(copy.GetViewFlag());
  EXPECT_TRUE(copy.GetPopupFlag());
  EXPECT_EQ(nullptr, copy.GetCurrentArticle());
  EXPECT_FALSE(copy.GetCacheFlag());
  // The copy reads its own way to the same text.
  EXPECT_EQ(Plain(*range), Plain(copy));
}

TEST_F(TextRange, BindingTakesTheResourcesReferenceSource) {
  EXPECT_THROW(CKardoResourceTextRange().Init(nullptr, &made.title()), long);
  EXPECT_THROW(CKardoResourceTextRange().Init(&resource, nullptr), long);
  try {
    CKardoResourceTextRange().Init(nullptr, &made.title());
  } catch (long code) {
    // Init throws a plain long, and ResultFromThrownCode turns it into the HRESULT to compare; the
    // thrown number should not be read as the HRESULT itself.
    EXPECT_EQ(E_INVALIDARG, ResultFromThrownCode(code));
  }

  // These casts make two distinct addresses, not real objects of those types. The test just
  // compares them and must not call through them.
  auto* navigation = reinterpret_cast<KardoRes::CReferenceNavigator*>(&resource);
  auto* stock = reinterpret_cast<ResUtil::CStockDataTypes*>(&made);
  resource.navigation = navigation;
  resource.stockDataTypes = stock;
  auto plain = made.Range(resource);
  EXPECT_FALSE(plain->HasStockIndex());
  EXPECT_EQ(navigation, plain->GetReferenceNavigation());
  EXPECT_EQ(nullptr, plain->GetStockDataTypes());
  // The resource now offers both sources, and the stock index decides between them: with it a
  // range reports the stock data types and a null navigator, without it the reverse.
  resource.stockIndex = true;
  auto stocked = made.Range(resource);
  EXPECT_TRUE(stocked->HasStockIndex());
  EXPECT_EQ(nullptr, stocked->GetReferenceNavigation());
  EXPECT_EQ(stock, stocked->GetStockDataTypes());
}

// Resources are compared by identifier, not by address: twin is a separate object and still
// matches. A range that was never bound to a resource does not match a bound one.
TEST_F(TextRange, SameResourceMeansTheSameIdentifier) {
  FakeTextRangeResource twin(u"HVR:Sample");
  FakeTextRangeResource other(u"HVR:Other");
  EXPECT_TRUE(range->IsSameResource(*made.Range(twin)));
  EXPECT_FALSE(range->IsSameResource(*made.Range(other)));
  EXPECT_FALSE(range->IsSameResource(CKardoResourceTextRange()));
}

TEST(TextRangeObject, MadeByItsProgIdAnsweringOnlyIUnknown) {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceTextRange));
  ASSERT_NE(nullptr, object);
  auto* range = dynamic_cast<CKardoResourceTextRange*>(object.get());
  ASSERT_NE(nullptr, range);
  EXPECT_EQ(Endpoint{}, range->GetStart());
  EXPECT_EQ(Endpoint{}, range->GetEnd());
  EXPECT_TRUE(range->GetCacheFlag());
  EXPECT_FALSE(range->GetViewFlag());
  EXPECT_FALSE(range->GetPopupFlag());
  void* answer = nullptr;
  EXPECT_EQ(S_OK, object->QueryInterface(IID_IUnknown, &answer));
  EXPECT_EQ(static_cast<void*>(object.get()), answer);
  // Starts from a non-null pointer, so the null check below shows that a refused interface clears
  // the output and does not simply leave it alone.
  answer = &answer;
  EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IQelResourceTextRangeText, &answer));
  EXPECT_EQ(nullptr, answer);
}

}  // namespace
}  // namespace text_range_test

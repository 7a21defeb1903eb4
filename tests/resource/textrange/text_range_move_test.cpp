// Moving the ends of a text range by characters, words, contents entries
// and articles, and the position codes of an end, over a small title of
// three articles (unit_title_fixture.h):
//
//   article 0  header "Chapter one" (0-11), body "In the beginning God" (12-32),
//              "created the heaven." (33-52)                       linear 0-53
//   article 1  header "Chapter two" (0-11), body "And the earth" (12-25)   53-79
//   article 2  body "Last words here" (0-15)                               79-95
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/resource_text_range.h"
#include "core/log/log.h"
#include "refs/system/bible_reference_data.h"
#include "support/captured_log.h"
#include "unit_title_fixture.h"

namespace text_range_testing {
namespace {

using Endpoint = KardoRes::CKardoResourceTextRangeEndpoint;

// Checks Move and GetPositionInfo against a title short enough for each expected position to be
// counted by hand. ThreeArticleLayout supplies the text and RangeMoveTest opens it; its table
// tests put an empty range somewhere with At, move the start through MoveStart, and compare the
// result, the count and the landing position. The RangeMoveContents tests add contents entries
// through WithInnerHeader and open their own titles, because the category differs between them.
// Both fixtures load the reference data before a title is opened. The tables hold linear
// positions, so rewording the layout shifts the expected numbers.
UnitTitleLayout ThreeArticleLayout() {
  UnitTitleLayout layout;
  layout.articles = {{{u"Chapter one"}, {u"In the beginning God", u"created the heaven."}},
                   {{u"Chapter two"}, {u"And the earth"}},
                   {{}, {u"Last words here"}}};
  return layout;
}

// GoogleTest builds a new fixture object for each test, so the title and the resource are fresh
// every time and a range moved in one test cannot affect the next. Only the reference data is
// shared by the suite.
class RangeMoveTest : public ::testing::Test {
 protected:
  // The title's book index opens in a reference map.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  // The title is opened while the members are constructed, where an assertion could not stop the
  // test; the outcome is checked here, before a test body uses the title.
  void SetUp() override { ASSERT_TRUE(title_.opened); }

  // A range empty at `at`.
  std::unique_ptr<KardoRes::CKardoResourceTextRange> At(std::int32_t at) { return title_.Range(resource_, at, at); }

  // What one move gave back together with where both ends stood afterwards, so that a table row
  // can be compared field by field.
  struct Moved {
    HRESULT result;
    std::int32_t count;
    std::int32_t start;
    std::int32_t end;
  };
  static Moved MoveStart(KardoRes::CKardoResourceTextRange& range, const char16_t* unit, std::int32_t kind,
                         std::int32_t count) {
    // Starts at a value no case expects, so a Move that leaves the out parameter unwritten shows
    // up as -7 and not as a plausible 0.
    std::int32_t moved = -7;
    const HRESULT result = range.Move(kTextRangeStart, unit, kind, count, &moved);
    // The positions are read after the move has returned; braces evaluate their items from left to
    // right.
    return {result, moved, range.GetStartPosition(), range.GetEndPosition()};
  }

  FakeTextRangeResource resource_;
  UnitTitle title_{ThreeArticleLayout()};
};

TEST_F(RangeMoveTest, TheFixtureLaysOutAsDescribed) {
  // A header or paragraph takes its length plus one position for its end. Article 0 is 11+1 + 20+1
  // + 19+1 = 53, article 1 adds 11+1 + 13+1 = 26 to reach 79, and article 2 adds 15+1 = 16 to
  // reach 95.
  EXPECT_EQ(title_.ends, (std::vector<std::uint32_t>{53, 79, 95}));
  auto range = title_.Range(resource_, 12, 32);
  const std::u16string text = range->GetPlainText(range->GetStart(), range->GetEnd()).c_str();
  EXPECT_EQ(text, u"In the beginning God");
}

// Characters cross lists without cost and stop at the bounds; words go
// from word start to word start across lists and reach the upper bound past
// the last word, which counts one more.
TEST_F(RangeMoveTest, CountMovesOfCharactersAndWords) {
  // The moved column is a distance without sign: a count of -30 from 79 lands at 49 and reports
  // 30. When a bound cuts the move short it holds what was really covered, so 20 characters from
  // 90 report 5 and stop at 95. For words, 5 asked from 84 gives 2: one step to "here" at 90, one
  // more to the bound at 95.
  struct Case {
    const char* what;
    const char16_t* unit;
    std::int32_t from;
    std::int32_t count;
    std::int32_t moved;
    std::int32_t lands;
  } const cases[] = {
      {"inside the header", u"character", 0, 5, 5, 5},
      {"header into body", u"character", 10, 4, 4, 14},
      {"across two articles", u"character", 0, 60, 60, 60},
      {"back into the previous body", u"character", 53, -1, 1, 52},
      {"back over a whole article", u"character", 79, -30, 30, 49},
      {"past the upper bound", u"character", 90, 20, 5, 95},
      {"past the lower bound", u"character", 3, -10, 3, 0},
      {"far past the upper bound", u"character", 0, 1000, 95, 95},
      {"next word", u"word", 12, 1, 1, 15},
      {"from inside a word", u"word", 22, 1, 1, 29},
      {"over the paragraph end", u"word", 29, 1, 1, 33},
      {"into the next article's header", u"word", 45, 1, 1, 53},
      {"back into the header", u"word", 15, -3, 3, 0},
      {"back over an article", u"word", 79, -2, 2, 69},
      {"past the last word to the upper bound", u"word", 90, 1, 1, 95},
      {"two short of asked", u"word", 84, 5, 2, 95},
      {"simple words: \"In \", \"the \", then \"beginning\"", u"word-simple", 12, 2, 2, 19},
  };
  for (const Case& c : cases) {
    auto range = At(c.from);
    // The range is empty and both ends start at the same place, so a forward move also takes the
    // start past the old end.
    const Moved moved = MoveStart(*range, c.unit, kTextRangeMoveByCount, c.count);
    EXPECT_EQ(moved.result, S_OK) << c.what;
    EXPECT_EQ(moved.count, c.moved) << c.what;
    EXPECT_EQ(moved.start, c.lands) << c.what;
  }
}

// Linear position 53 is both the end of article 0 and the start of article 1, and only the article
// and offset in the endpoint tell them apart. Starting from the article 0 form, one character must
// lead to 54, which is offset 1 of article 1: the change of article itself costs no character.
TEST_F(RangeMoveTest, OneCharacterFromTheEndOfABodyLandsAtPositionOneOfTheNextArticle) {
  auto range = At(0);
  // The end of article 0's body, which does not flow on: (0, 53), not (1, 0).
  const Endpoint atBodyEnd{53, 0, 53, -1};
  // The end is set first, which keeps the range in order between the two calls: from 0-0 it
  // becomes 0-53, then 53-53.
  range->SetEndEndpoint(atBodyEnd);
  range->SetStartEndpoint(atBodyEnd);
  std::int32_t moved = 0;
  ASSERT_EQ(range->Move(kTextRangeStart, u"character-marked", kTextRangeMoveByCount, 1, &moved), S_OK);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(range->GetStart(), (Endpoint{54, 1, 1, -1}));
  // The end followed: it may not lie before the start.
  EXPECT_EQ(range->GetEnd(), range->GetStart());
}

// Whole endpoints are compared and not just linear positions, so a move that kept 95 but rewrote
// the article or offset would fail too.
TEST_F(RangeMoveTest, AtTheUpperBoundNothingMovesAndNothingIsCounted) {
  auto range = At(95);
  const Endpoint before = range->GetStart();
  const Moved moved = MoveStart(*range, u"character", kTextRangeMoveByCount, 1);
  EXPECT_EQ(moved.result, S_OK);
  EXPECT_EQ(moved.count, 0);
  EXPECT_EQ(range->GetStart(), before);
}

// Reaching the bound past the last word counts as one step, but only when the start really gets
// there. From 95 forward, or from 0 backward, there is nothing left to cover and the count is 0.
TEST_F(RangeMoveTest, WordsAtTheBoundCountNothing) {
  auto last = At(95);
  EXPECT_EQ(MoveStart(*last, u"word", kTextRangeMoveByCount, 3).count, 0);
  EXPECT_EQ(last->GetStartPosition(), 95);
  auto first = At(0);
  EXPECT_EQ(MoveStart(*first, u"word", kTextRangeMoveByCount, -3).count, 0);
  EXPECT_EQ(first->GetStartPosition(), 0);
}

// Words count 0 when the start does not change: at 19, where "beginning" starts, at 18 on the
// space before it, and at 95. Characters differ: going to the unit start from 22 stays at 22 and
// still counts 1, while the unit end is the next position, 23.
TEST_F(RangeMoveTest, UnitStartAndEndOfWordsAndCharacters) {
  struct Case {
    const char* unit;
    std::int32_t kind;
    std::int32_t from;
    std::int32_t moved;
    std::int32_t lands;
  } const cases[] = {
      {"word", kTextRangeMoveToUnitStart, 22, 1, 19},
      {"word", kTextRangeMoveToUnitEnd, 22, 1, 28},
      {"word", kTextRangeMoveToUnitStart, 19, 0, 19},  // already there
      {"word", kTextRangeMoveToUnitEnd, 18, 0, 18},    // between words
      {"word", kTextRangeMoveToUnitEnd, 95, 0, 95},    // after the last word
      {"character", kTextRangeMoveToUnitStart, 22, 1, 22},
      {"character", kTextRangeMoveToUnitEnd, 22, 1, 23},
  };
  for (const Case& c : cases) {
    auto range = At(c.from);
    // Move takes UTF-16, while the table keeps narrow names so that they can be streamed into the
    // failure messages. Widening unit by unit is enough because the names are ASCII.
    const std::u16string unit(c.unit, c.unit + std::char_traits<char>::length(c.unit));
    const Moved moved = MoveStart(*range, unit.c_str(), c.kind, 0);
    EXPECT_EQ(moved.result, S_OK) << c.unit << " " << c.kind << " from " << c.from;
    EXPECT_EQ(moved.count, c.moved) << c.unit << " " << c.kind << " from " << c.from;
    EXPECT_EQ(moved.start, c.lands) << c.unit << " " << c.kind << " from " << c.from;
  }
}

// Each case starts at 40, in the middle of article 0. The units that support these kinds go to 0
// or 95 and count 1. For word-simple, character-marked and sentence the call still succeeds, but
// the count is 0 and the start stays at 40.
TEST_F(RangeMoveTest, FirstAndLastPositions) {
  struct Case {
    const char16_t* unit;
    std::int32_t kind;
    std::int32_t moved;
    std::int32_t lands;
  } const cases[] = {
      {u"character", kTextRangeMoveToLast, 1, 95},  {u"character", kTextRangeMoveToFirst, 1, 0},
      {u"word", kTextRangeMoveToLast, 1, 95},       {u"article", kTextRangeMoveToFirst, 1, 0},
      {u"visual-filter-article", kTextRangeMoveToLast, 1, 95},
      {u"word-simple", kTextRangeMoveToLast, 0, 40}, {u"character-marked", kTextRangeMoveToFirst, 0, 40},
      {u"sentence", kTextRangeMoveToLast, 0, 40},
  };
  for (const Case& c : cases) {
    auto range = At(40);
    const Moved moved = MoveStart(*range, c.unit, c.kind, 0);
    EXPECT_EQ(moved.result, S_OK);
    EXPECT_EQ(moved.count, c.moved) << static_cast<int>(c.kind);
    EXPECT_EQ(moved.start, c.lands) << static_cast<int>(c.kind);
  }
}

// The first argument names the end that is kept, and the other end becomes a copy of it. With 2,
// the range 12-40 closes at its end; with kTextRangeStart it closes at 12. The unit plays no part,
// so even an unknown name is accepted for this kind.
TEST_F(RangeMoveTest, CollapsingCopiesTheWholeEndpoint) {
  auto range = title_.Range(resource_, 12, 40);
  Endpoint end = range->GetEnd();
  // Marks the end with a raw offset that the linear position does not show. Comparing whole
  // endpoints afterwards proves that it was copied along.
  end.m_nRawOffset = 7;
  range->SetEndEndpoint(end);
  std::int32_t moved = 0;
  ASSERT_EQ(range->Move(2, u"no such unit", kTextRangeCollapse, 0, &moved), S_OK);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(range->GetStart(), end);
  EXPECT_EQ(range->GetEnd(), end);

  auto other = title_.Range(resource_, 12, 40);
  ASSERT_EQ(other->Move(kTextRangeStart, u"word", kTextRangeCollapse, 0, &moved), S_OK);
  EXPECT_EQ(other->GetStartPosition(), 12);
  EXPECT_EQ(other->GetEndPosition(), 12);
}

// Rejected calls still write the count: it goes from -7 to 0 together with E_INVALIDARG. Kinds
// outside the known values, on either side, are refused, and so is "sr:" with nothing after it. A
// sentence is refused only when moved by count; its other kinds here succeed and do nothing. In
// each case the range must still be 20-30.
TEST_F(RangeMoveTest, InvalidUnitsKindsAndSentenceCounts) {
  struct Case {
    const char16_t* unit;
    std::int32_t kind;
    std::int32_t count;
    HRESULT result;
    std::int32_t moved;
  } const cases[] = {
      {u"paragraph", kTextRangeMoveByCount, 1, E_INVALIDARG, 0},
      {nullptr, kTextRangeMoveToUnitEnd, 0, E_INVALIDARG, 0},
      {u"sr:", kTextRangeMoveToUnitStart, 0, E_INVALIDARG, 0},
      {u"word", 6, 1, E_INVALIDARG, 0},
      {u"word", -1, 1, E_INVALIDARG, 0},
      {u"sentence", kTextRangeMoveByCount, 1, E_INVALIDARG, 0},
      {u"sentence", kTextRangeMoveToUnitStart, 0, S_OK, 0},
      {u"sentence", kTextRangeMoveToUnitEnd, 0, S_OK, 0},
      {u"sentence", kTextRangeMoveToFirst, 0, S_OK, 0},
      {u"word", kTextRangeMoveByCount, 0, S_OK, 0},
      {u"character", kTextRangeMoveByCount, 0, S_OK, 0},
  };
  for (const Case& c : cases) {
    auto range = title_.Range(resource_, 20, 30);
    std::int32_t moved = -7;
    EXPECT_EQ(range->Move(kTextRangeStart, c.unit, c.kind, c.count, &moved), c.result) << c.kind;
    EXPECT_EQ(moved, c.moved) << c.kind;
    EXPECT_EQ(range->GetStartPosition(), 20);
    EXPECT_EQ(range->GetEndPosition(), 30);
  }
}

// These calls return S_OK with a count of 0, so the return value alone does not tell a caller that
// nothing was done; the error log line is the only sign of it.
TEST_F(RangeMoveTest, MovesThisPlatformDoesNotProvideLogThePortLineAndSucceed) {
  struct Case {
    const char16_t* unit;
    std::int32_t kind;
    std::int32_t count;
  } const cases[] = {
      {u"article", kTextRangeMoveByCount, 1},
      {u"visual-filter-article", kTextRangeMoveByCount, -2},
      {u"sr:bible", kTextRangeMoveToFirst, 0},
      {u"sr:bible:2", kTextRangeMoveToLast, 0},
      {u"sr:bible:2", kTextRangeMoveByCount, 1},  // without stock indexes
  };
  for (const Case& c : cases) {
    // A new capture for each case makes every call write its own line; one capture around the loop
    // would be satisfied by the first.
    vestamar::test::CapturedLog log(kLogError);
    auto range = title_.Range(resource_, 20, 30);
    std::int32_t moved = -7;
    EXPECT_EQ(range->Move(2, c.unit, c.kind, c.count, &moved), S_OK);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(range->GetStartPosition(), 20);
    EXPECT_EQ(range->GetEndPosition(), 30);
    EXPECT_NE(log.text().find("***  PORT: "), std::string::npos) << log.text();
  }
}

// A range that was never attached to a title, and a null out pointer, both give E_FAIL. An unknown
// unit on a bound range gives E_INVALIDARG, so the two kinds of failure stay distinguishable.
TEST_F(RangeMoveTest, AnUnboundRangeOrAMissingOutFails) {
  KardoRes::CKardoResourceTextRange unbound;
  std::int32_t moved = 0;
  EXPECT_EQ(unbound.Move(kTextRangeStart, u"word", kTextRangeMoveByCount, 1, &moved), E_FAIL);
  std::int32_t code = 9;
  EXPECT_EQ(unbound.GetPositionInfo(kTextRangeStart, u"word", &code), E_FAIL);
  auto range = At(20);
  EXPECT_EQ(range->Move(kTextRangeStart, u"word", kTextRangeMoveByCount, 1, nullptr), E_FAIL);
  EXPECT_EQ(range->GetPositionInfo(kTextRangeStart, u"word", nullptr), E_FAIL);
  EXPECT_EQ(range->GetPositionInfo(kTextRangeStart, u"paragraph", &code), E_INVALIDARG);
}

// Word codes depend on the letters around the position: 19 starts "beginning", 22 is inside it, 18
// is the space before it. For articles only the bounds of the title give a start or end code, at 0
// and 95; the border at 53 counts as between units although an article starts there.
TEST_F(RangeMoveTest, PositionCodesOfCharactersWordsSentencesAndArticles) {
  struct Case {
    const char16_t* unit;
    std::int32_t at;
    std::int32_t code;
  } const cases[] = {
      {u"character", 22, kTextRangeBetweenUnits},
      {u"sentence", 22, 0},
      {u"word", 19, kTextRangeAtUnitStart},
      {u"word", 22, kTextRangeInsideUnit},
      {u"word", 18, kTextRangeInNoUnit},
      {u"word", 95, kTextRangeInNoUnit},  // the end of the last body
      {u"word-simple", 19, kTextRangeAtUnitStart},
      {u"word-simple", 22, kTextRangeInsideUnit},
      {u"article", 0, kTextRangeAtUnitStart},
      {u"article", 53, kTextRangeBetweenUnits},
      {u"article", 60, kTextRangeInsideUnit},
      {u"toc-article", 79, kTextRangeBetweenUnits},
      {u"visual-filter-article", 85, kTextRangeInsideUnit},
      {u"article", 95, kTextRangeAtUnitEnd},
  };
  for (const Case& c : cases) {
    // The start stays at 0 and only the end moves, so the code must come from the end selected by
    // 2 below. Reading the start by mistake would give the same answer for every row of a unit.
    auto range = title_.Range(resource_, 0, c.at);
    std::int32_t code = -1;
    ASSERT_EQ(range->GetPositionInfo(2, c.unit, &code), S_OK);
    EXPECT_EQ(code, c.code) << "at " << c.at;
  }
}

// Contents entries: titled main headers at the start of each article and
// one more inside article 0, at offset 20.
UnitTitleLayout WithInnerHeader(std::optional<std::uint16_t> category) {
  UnitTitleLayout layout = ThreeArticleLayout();
  layout.category = category;
  auto header = [](std::int32_t article, std::int32_t offset) {
    vestamar::test::ArticleHdrSpec hdr;
    hdr.article = article;
    hdr.charOffset = offset;
    hdr.mainArticle = true;
    hdr.title = u"Entry";
    return hdr;
  };
  // The entries stand in text order. They cut article 0 into 0-20 and 20-53, while articles 1 and
  // 2 have one entry each, at their start.
  layout.headers = {header(0, 0), header(0, 20), header(1, 0), header(2, 0)};
  return layout;
}

// Holds no title, unlike RangeMoveTest: its tests need different categories and open their own.
class RangeMoveContents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
};

// The inner entry at 20 separates the units. From 5, toc-article ends at 20 but
// visual-filter-article runs on to 53; from 30, the first goes back to 20 and the second to 0.
TEST_F(RangeMoveContents, ContentsEntriesAndArticles) {
  FakeTextRangeResource resource;
  UnitTitle title(WithInnerHeader(1));
  ASSERT_TRUE(title.opened);
  struct Case {
    const char16_t* unit;
    std::int32_t kind;
    std::int32_t from;
    std::int32_t lands;
  } const cases[] = {
      {u"toc-article", kTextRangeMoveToUnitStart, 30, 20},  // the inner entry
      {u"toc-article", kTextRangeMoveToUnitStart, 10, 0},
      {u"toc-article", kTextRangeMoveToUnitEnd, 5, 20},
      {u"article", kTextRangeMoveToUnitEnd, 30, 53},
      {u"article", kTextRangeMoveToUnitStart, 60, 53},
      {u"article", kTextRangeMoveToUnitEnd, 85, 95},  // no entry follows: the article's end
      {u"visual-filter-article", kTextRangeMoveToUnitStart, 30, 0},
      {u"visual-filter-article", kTextRangeMoveToUnitEnd, 5, 53},
  };
  for (const Case& c : cases) {
    auto range = title.Range(resource, c.from, c.from);
    std::int32_t moved = 0;
    ASSERT_EQ(range->Move(kTextRangeStart, c.unit, c.kind, 0, &moved), S_OK);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(range->GetStartPosition(), c.lands) << "from " << c.from << " kind " << c.kind;
  }
}

// Same headers as in the test above, but with category 1001 the entry at 20 no longer ends the
// unit: from 5 the move goes on to 53.
TEST_F(RangeMoveContents, ASystemTitleStepsByWholeArticles) {
  FakeTextRangeResource resource;
  UnitTitle title(WithInnerHeader(1001));
  ASSERT_TRUE(title.opened);
  auto range = title.Range(resource, 5, 5);
  std::int32_t moved = 0;
  ASSERT_EQ(range->Move(kTextRangeStart, u"toc-article", kTextRangeMoveToUnitEnd, 0, &moved), S_OK);
  EXPECT_EQ(range->GetStartPosition(), 53);
}

}  // namespace
}  // namespace text_range_testing

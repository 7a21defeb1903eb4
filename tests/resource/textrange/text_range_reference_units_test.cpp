// Moves by references and their position codes through the reference
// navigation of a resource without a search index: the Bible and test
// scheme lists of navigator_fixture.h (John 3:14 to 4:3 over articles 1 to
// 5, each verse ten positions) laid over a title whose paragraphs are those
// verses:
//
//   article 0  "Preface.."                                  linear   0-10
//   article 1  3:14 3:15 3:16 3:17                                  10-50
//   article 2  3:18 3:19, then a paragraph without a verse          50-80
//   article 3  4:1 4:2                                              80-100
//   article 4  no verse                                            100-110
//   article 5  4:3, then a paragraph without a verse               110-130
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/interfaces/resource_text_range.h"
#include "indexes/test_scheme.h"
#include "refs/system/bible_reference_data.h"
#include "resource/navigation/navigator_fixture.h"
#include "resource/navigation/reference_navigator.h"
#include "unit_title_fixture.h"
#include "verse_title_layout.h"

namespace text_range_testing {
namespace {

// Checks how a range turns reference units such as sr:bible:2 into position codes and moves, with
// a CReferenceNavigator answering over a small title. Reference data and the test scheme are set
// up once for the suite; each test then gets its own title, a navigator built on that title and a
// resource that holds a raw pointer to the navigator. Two helpers lay an empty range at one
// position, query or move its start, and return the outcome for comparison with a table of cases.
class NavigationUnitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    indexes::testing::TestScheme();
  }

  void SetUp() override {
    // A fatal failure here ends SetUp and skips the test body, so no navigator is built over a
    // title that did not open.
    ASSERT_TRUE(title_.opened);
    navigator_ = std::make_unique<KardoRes::CReferenceNavigator>(&title_.title());
    resource_.navigation = navigator_.get();
  }

  struct Moved {
    HRESULT result;
    std::int32_t count;
    std::int32_t lands;
  };
  // The range is empty at from, so a move to a unit's end carries the start past the old end, as
  // from 15 to 70 for chapter 3. The start alone is read back; the cases say nothing about where
  // the end goes.
  Moved MoveStart(const char16_t* unit, std::int32_t kind, std::int32_t from) {
    auto range = title_.Range(resource_, from, from);
    // No case expects -1, so a count of 0 shows that Move wrote it.
    std::int32_t moved = -1;
    const HRESULT result = range->Move(kTextRangeStart, unit, kind, 0, &moved);
    return {result, moved, range->GetStartPosition()};
  }

  std::int32_t Code(const char16_t* unit, std::int32_t at) {
    auto range = title_.Range(resource_, at, at);
    std::int32_t code = -1;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. S_OK is
    // required even for a scheme the resource lacks.
    EXPECT_EQ(range->GetPositionInfo(kTextRangeStart, unit, &code), S_OK);
    return code;
  }

  UnitTitle title_{VerseTitle()};
  // Declared after the title it points to and before the resource that points to it, so
  // destruction in reverse order leaves neither pointer dangling.
  std::unique_ptr<KardoRes::CReferenceNavigator> navigator_;
  FakeTextRangeResource resource_;
};

// The level decides the code. Position 20 ends 3:14 and starts 3:15, so it is between units for
// verses but inside chapter 3. Position 80 starts chapter 4 after a paragraph without a verse
// (70-80), so nothing ends there and the code is a plain unit start.
TEST_F(NavigationUnitTest, PositionCodesAgainstTheCoverageAndTheReferences) {
  struct Case {
    const char* what;
    const char16_t* unit;
    std::int32_t at;
    std::int32_t code;
  } const cases[] = {
      {"before the coverage", u"sr:bible:2", 5, kTextRangeBeforeFirstUnit},
      {"at its first position", u"sr:bible:2", 10, kTextRangeAtUnitStart},
      {"after it", u"sr:bible:2", 125, kTextRangeAfterLastUnit},
      {"at its last position", u"sr:bible:2", 120, kTextRangeAtUnitEnd},
      {"after a reference's end", u"sr:bible:2", 75, kTextRangeInNoUnit},
      {"in an article without references", u"sr:bible", 105, kTextRangeInNoUnit},
      {"inside a verse", u"sr:bible:2", 35, kTextRangeInsideUnit},
      {"at a verse's end", u"sr:bible", 70, kTextRangeAtUnitEnd},
      {"a verse start inside its chapter", u"sr:bible:2", 20, kTextRangeInsideUnit},
      {"a verse start after the verse before", u"sr:bible:3", 20, kTextRangeBetweenUnits},
      {"the same without a level", u"sr:BIBLE", 20, kTextRangeBetweenUnits},
      {"a chapter start after a gap", u"sr:bible:2", 80, kTextRangeAtUnitStart},
      {"a scheme unit start inside its parent", u"sr:tstb:1", 15, kTextRangeInsideUnit},
      {"a scheme unit start after the one before", u"sr:tstb:2", 15, kTextRangeBetweenUnits},
      {"a scheme the resource lacks", u"sr:loeb", 35, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(c.unit, c.at), c.code) << c.what;
}

// A unit runs from its first verse to its last, across articles and gaps: chapter 4 is 80 to 120
// although article 4 has no verse, while chapter 3 stops at 70, before the verseless paragraph.
TEST_F(NavigationUnitTest, UnitStartAndEndWidenToTheLevel) {
  struct Case {
    const char* what;
    const char16_t* unit;
    std::int32_t kind;
    std::int32_t from;
    // 1 when the start changed place, 0 when it stayed, whether because it was already on the
    // boundary (30) or because no unit was found (5, 125).
    std::int32_t moved;
    std::int32_t lands;
  } const cases[] = {
      {"chapter start across an article", u"sr:bible:2", kTextRangeMoveToUnitStart, 65, 1, 10},
      {"chapter end across an article", u"sr:bible:2", kTextRangeMoveToUnitEnd, 15, 1, 70},
      {"the last chapter's end is the coverage's", u"sr:bible:2", kTextRangeMoveToUnitEnd, 85, 1, 120},
      {"chapter start over an article without verses", u"sr:bible:2", kTextRangeMoveToUnitStart, 115, 1, 80},
      {"verse start", u"sr:bible", kTextRangeMoveToUnitStart, 35, 1, 30},
      {"verse end", u"sr:bible", kTextRangeMoveToUnitEnd, 35, 1, 40},
      {"verse level is the field count", u"sr:bible:3", kTextRangeMoveToUnitEnd, 35, 1, 40},
      {"a level above the field count", u"sr:bible:7", kTextRangeMoveToUnitStart, 35, 1, 30},
      {"book start", u"sr:bible:1", kTextRangeMoveToUnitStart, 85, 1, 10},
      {"book end", u"sr:bible:1", kTextRangeMoveToUnitEnd, 15, 1, 120},
      {"already at the verse start", u"sr:bible", kTextRangeMoveToUnitStart, 30, 0, 30},
      {"before the coverage", u"sr:bible:2", kTextRangeMoveToUnitEnd, 5, 0, 5},
      {"after the coverage", u"sr:bible:2", kTextRangeMoveToUnitStart, 125, 0, 125},
      {"a scheme the resource lacks", u"sr:loeb:1", kTextRangeMoveToUnitStart, 35, 0, 35},
  };
  for (const Case& c : cases) {
    const Moved moved = MoveStart(c.unit, c.kind, c.from);
    EXPECT_EQ(moved.result, S_OK) << c.what;
    EXPECT_EQ(moved.count, c.moved) << c.what;
    EXPECT_EQ(moved.lands, c.lands) << c.what;
  }
}

// Takes away the navigator that SetUp installed. The move from 65, which otherwise lands on 10,
// then counts 0, and the code query still returns S_OK but gives 0.
TEST_F(NavigationUnitTest, WithoutANavigationNothingMovesAndNoCodeIsGiven) {
  resource_.navigation = nullptr;
  EXPECT_EQ(MoveStart(u"sr:bible:2", kTextRangeMoveToUnitStart, 65).count, 0);
  EXPECT_EQ(Code(u"sr:bible:2", 65), 0);
}

}  // namespace
}  // namespace text_range_testing

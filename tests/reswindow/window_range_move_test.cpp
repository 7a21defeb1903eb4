// Reference moves of window ranges, as the window steps by book, chapter
// and verse: over a title of John 3:14 to 4:3 (each verse ten positions)
// after an introduction, and the refusals of other units and operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../resource/textrange/verse_title_layout.h"
#include "core/interfaces/resource_text_range.h"
#include "core/log/log.h"
#include "indexes/test_scheme.h"
#include "refs/system/bible_reference_data.h"
#include "resource/navigation/reference_navigator.h"
#include "reswindow/textrange/window_text_range.h"
#include "support/captured_log.h"

namespace window_range_move_test {
namespace {

using text_range_testing::FakeTextRangeResource;
using text_range_testing::UnitTitle;

// Moves collapsed ranges through a title with known verse positions and checks the returned
// status, the count moved and the position of the start. The title member is opened with the
// fixture object, SetUp puts a navigator over it, and the fake resource hands that navigator to
// the ranges that At makes. A move can end in three ways: done with a count of 1, accepted with a
// count of 0, or refused with E_INVALIDARG. In the last two the start must stay where it was.
class WindowRangeMoves : public ::testing::Test {
 protected:
  // Runs once, before a fixture object and its title_ member are built, so the Bible reference
  // data is loaded by the time the title opens.
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    indexes::testing::TestScheme();
  }
  // The resource gets a raw pointer, while navigator_ keeps the ownership. A resource without this
  // step has no reference navigation, which the test of moves that find no unit relies on.
  void SetUp() override {
    ASSERT_TRUE(title_.opened);
    navigator_ = std::make_unique<KardoRes::CReferenceNavigator>(&title_.title());
    resource_.navigation = navigator_.get();
  }
  // Gives an empty range with both ends at one position. The resource is a parameter so that a
  // test can pass one without a navigator; it and the title are handed on by address and have to
  // outlive the range.
  std::unique_ptr<WindowTextRange> At(FakeTextRangeResource& resource, std::int32_t at) {
    auto range = std::make_unique<WindowTextRange>();
    range->Init(&resource, &title_.title());
    range->SetStart(at);
    range->SetEnd(at);
    return range;
  }

  // Members are destroyed in reverse order, so the resource goes before the navigator it points
  // to, and the navigator before the title it was made over.
  UnitTitle title_{text_range_testing::VerseTitle()};
  std::unique_ptr<KardoRes::CReferenceNavigator> navigator_;
  FakeTextRangeResource resource_;
};

TEST_F(WindowRangeMoves, StepsByVerseChapterAndBook) {
  struct Case {
    const char* name;
    const char16_t* unit;
    std::int32_t operation;
    std::int32_t count;
    std::int32_t from;
    std::int32_t moved;
    std::int32_t lands;
  };
  // Verses start at multiples of ten: 25 lies inside the verse at 20, so one step back lands on
  // 20, while from 20 itself it lands on 10. The text begins at 10 after the introduction and the
  // second chapter starts at 80. First and last moves take a count of 0 and still report 1 moved.
  const Case cases[] = {
      {"verse back from a verse's middle: its start", u"sr:bible:3", kTextRangeMoveByCount, -1, 25, 1, 20},
      {"verse back from a verse's start: the verse before", u"sr:bible:3", kTextRangeMoveByCount, -1, 20, 1, 10},
      {"verse forward", u"sr:bible:3", kTextRangeMoveByCount, 1, 25, 1, 30},
      {"chapter back from its second verse's start: the chapter's start", u"sr:bible:2", kTextRangeMoveByCount, -1,
       90, 1, 80},
      {"chapter back from its first verse's start: the chapter before", u"sr:bible:2", kTextRangeMoveByCount, -1, 80,
       1, 10},
      {"book forward from the introduction: the span's start", u"sr:bible:1", kTextRangeMoveByCount, 1, 5, 1, 10},
      {"book back from the introduction: nothing", u"sr:bible:1", kTextRangeMoveByCount, -1, 5, 0, 5},
      {"chapter forward", u"sr:bible:2", kTextRangeMoveByCount, 1, 25, 1, 80},
      {"the first verse", u"sr:bible:3", kTextRangeMoveToFirst, 0, 45, 1, 10},
      {"the last verse", u"sr:bible:3", kTextRangeMoveToLast, 0, 45, 1, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto range = At(resource_, c.from);
    // Starts at a value that no case expects, so a Move that fails to write its result is noticed.
    std::int32_t moved = -1;
    ASSERT_EQ(S_OK, range->Move(true, c.unit, c.operation, c.count, &moved));
    EXPECT_EQ(c.moved, moved);
    EXPECT_EQ(c.lands, range->GetStartEndpoint().m_nLinear);
    // The end follows a start moved past it.
    EXPECT_LE(range->GetStartEndpoint().m_nLinear, range->GetEndEndpoint().m_nLinear);
  }
}

TEST_F(WindowRangeMoves, AFirstOrLastMoveThatFindsNoUnitIsNoMove) {
  FakeTextRangeResource bare;  // no reference navigation
  for (const std::int32_t operation : {kTextRangeMoveToFirst, kTextRangeMoveToLast}) {
    SCOPED_TRACE(operation);
    auto range = At(bare, 45);
    vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
    std::int32_t moved = -1;
    ASSERT_EQ(S_OK, range->Move(true, u"sr:bible:3", operation, 0, &moved));
    // Finding nothing is still S_OK with a count of 0; a refused unit or operation gives
    // E_INVALIDARG instead.
    EXPECT_EQ(0, moved);
    EXPECT_EQ(45, range->GetStartEndpoint().m_nLinear);
    EXPECT_EQ(45, range->GetEndEndpoint().m_nLinear);
    EXPECT_NE(std::string::npos, log.text().find("not moved"));
  }
}

TEST_F(WindowRangeMoves, OtherUnitsAndOperationsAreRefused) {
  struct Case {
    const char16_t* unit;
    std::int32_t operation;
  };
  // The first four rows pair an accepted operation with a refused unit, a null one included; the
  // last three pair an accepted unit with a refused operation.
  const Case cases[] = {
      {u"character", kTextRangeMoveByCount},
      {u"word", kTextRangeMoveByCount},
      {u"nonsense", kTextRangeMoveByCount},
      {nullptr, kTextRangeMoveByCount},
      {u"sr:bible:3", kTextRangeMoveToUnitStart},
      {u"sr:bible:3", kTextRangeCollapse},
      {u"sr:bible:3", 9},
  };
  for (const Case& c : cases) {
    auto range = At(resource_, 25);
    std::int32_t moved = -1;
    EXPECT_EQ(E_INVALIDARG, range->Move(true, c.unit, c.operation, 1, &moved));
    // A refusal still writes the count, so the caller reads 0 and not its own starting value.
    EXPECT_EQ(0, moved);
    EXPECT_EQ(25, range->GetStartEndpoint().m_nLinear);
  }
  // The window's face of the same move answers 1 for a refusal.
  auto range = At(resource_, 25);
  std::int32_t moved = -1;
  EXPECT_EQ(1, range->MoveRangeEndPoint(kTextRangeStart, u"word", 0, 1, &moved));
  // Runs on the same range as the refused call before it, which left the range usable: this verse
  // step answers 0 and reports 1 moved.
  EXPECT_EQ(0, range->MoveRangeEndPoint(kTextRangeStart, u"sr:bible:3", 0, 1, &moved));
  EXPECT_EQ(1, moved);
}

}  // namespace
}  // namespace window_range_move_test

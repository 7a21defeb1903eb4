// Cell paragraph lists: the record, forwarding to the children, the recount
// of lengths and the copying of paragraph attributes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "fixed_runs.h"
#include "files/io/exceptions.h"
#include "layout/article/mini_para_list.h"
#include "layout/runs/article_record_error.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"
#include "support/english_default_locale.h"

namespace mini_para_list_test {

using layout_testing::ArticleFixture;
using layout_testing::FixedPara;
using layout_testing::TextParagraph;

// Records each inversion instead of drawing it, as start, end and the word "index" or "raw" for
// the flag, so a test can read which range the list handed to this child and in which kind of
// position.
struct InvertSpy : FixedPara {
  void Invert(CDC*, std::int32_t start, std::int32_t end, const CRect*, bool index) override {
    calls.push_back(std::to_string(start) + " " + std::to_string(end) + (index ? " index" : " raw"));
  }
  std::vector<std::string> calls;
};

// Builds the record's bytes from the spec and reads them through the list's own constructor. The
// stream lives only for this call. An exception from the constructor passes on to the caller,
// which the corrupt count test relies on.
std::unique_ptr<CMiniParaList> ReadCellList(ArticleFixture& fixture, const vestamar::test::CellListSpec& spec) {
  layout_testing::RunStream data(vestamar::test::cellListRecord(spec));
  return std::make_unique<CMiniParaList>(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0);
}

// Members are built in the order they are declared: the device is installed before the view is
// made, and the view exists before it is installed in turn. Keep that order when adding members.
struct CellList : ::testing::Test {
  // Children of boxes: 3 + 1 and 2 + 2 + 1 positions, 20 high each line.
  void TwoChildren() {
    // With the end marks counted, the first child holds positions 0 to 3 and the second 4 to 8,
    // its boxes starting at 4 and 6. The list is therefore 9 long, and the expected numbers below
    // follow from these starts.
    auto first = std::make_unique<FixedPara>();
    first->Box(3, 30);
    first->End();
    auto second = std::make_unique<FixedPara>();
    second->Box(2, 30);
    second->Box(2, 30);
    second->End();
    list.AddChild(std::move(first));
    list.AddChild(std::move(second));
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  CMiniParaList list;
};

TEST(CellListRecord, ChildrenGiveTheLengths) {
  ArticleFixture fixture;
  vestamar::test::CellListSpec spec;
  spec.own = TextParagraph({u"own text"});
  spec.own.length = 9;
  const auto empty = ReadCellList(fixture, spec);
  EXPECT_EQ(MFCObjectType::MiniParaList, empty->GetObjectType());
  EXPECT_EQ(0, empty->m_nLength) << "whatever its own record says";
  EXPECT_EQ(0, empty->m_nIndexLength);

  spec.children = {TextParagraph({u"ab"}), TextParagraph({u"cde", u"f"})};
  // "ab" and its end make 3, "cde", "f" and the end make 5. Forcing the second stored length to 40
  // makes the sum 3 + 40 = 43 until the recount brings it back to 8.
  spec.children[1].length = 40;  // a stored length stands until recounted
  const auto two = ReadCellList(fixture, spec);
  ASSERT_EQ(2u, two->GetChildCount());
  EXPECT_EQ(43, two->m_nLength);
  EXPECT_EQ(MFCObjectType::EndOfParagraphRun,
            two->GetChild(0)->GetRun(two->GetChild(0)->GetRunCount() - 1)->GetObjectType());
  two->RecalcLengths();
  EXPECT_EQ(3 + 5, two->m_nLength);
  EXPECT_EQ(8, two->m_nIndexLength);
}

TEST(CellListRecord, ChildCountBeyondTheBytesIsCorrupt) {
  ArticleFixture fixture;
  vestamar::test::CellListSpec spec;
  spec.children = {TextParagraph({u"ab"})};
  spec.childCount = 60000;
  EXPECT_THROW(ReadCellList(fixture, spec), ArticleRecordError);
  // A count that fits the bytes but whose children are cut short.
  spec.childCount = std::nullopt;
  spec.children = {TextParagraph({u"abcdef"}), TextParagraph({})};
  auto bytes = vestamar::test::cellListRecord(spec);
  // The cut falls in the last child while the count stays right, so the failure is the stream's
  // overrun and not the record error expected above.
  bytes.resize(bytes.size() - 4);
  layout_testing::RunStream data(bytes);
  EXPECT_THROW(CMiniParaList(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0),
               io::OverrunError);
}

TEST_F(CellList, LayoutSumsHeightsAndKeepsNoMinimumWidth) {
  TwoChildren();
  list.PrepareLayout(dc, 0);
  EXPECT_TRUE(list.Layout(dc, 0));
  EXPECT_EQ(0, list.m_nMinWidth);
  EXPECT_EQ(list.GetChild(0)->m_nLayoutHeight + list.GetChild(1)->m_nLayoutHeight, list.m_nLayoutHeight);
  EXPECT_GT(list.m_nLayoutHeight, 0);
  // Width 200 holds either child on one line, their boxes being 30 and 60 wide, so the height is
  // 20 + 20.
  ASSERT_TRUE(list.Layout(dc, 200));
  EXPECT_EQ(40, list.m_nLayoutHeight);
  EXPECT_EQ(9, list.m_nLength);
  EXPECT_EQ(0, list.m_nMinWidth);

  // An empty list has no child to ask, yet layout and drawing must succeed and both directions of
  // the hit test must fall back to zeros.
  CMiniParaList none;
  EXPECT_TRUE(none.Layout(dc, 200));
  EXPECT_EQ(0, none.m_nLength);
  EXPECT_EQ(0, none.m_nLayoutHeight);
  EXPECT_TRUE(none.Draw(dc, 0, 0, 0, nullptr));
  EXPECT_EQ((CPoint{0, 0}), none.PointFromPosition(dc, 3, nullptr, true));
  EXPECT_EQ(0, none.PositionFromPoint(dc, 3, 3, nullptr));
}

TEST_F(CellList, PositionsAndPointsGoToTheHolder) {
  TwoChildren();
  ASSERT_TRUE(list.Layout(dc, 200));
  std::int32_t height = 0;
  // Position 6 is position 2 of the second child, behind its first box, hence x 30; the first
  // child's height of 20 is added to y.
  EXPECT_EQ((CPoint{30, 20}), list.PointFromPosition(dc, 6, &height, true));
  // Past the end: the last child, asked with the position less the cell
  // list's length, below the heights of all children.
  const CPoint past = list.PointFromPosition(dc, 11, &height, true);
  const CPoint expected = list.GetChild(1)->PointFromPosition(dc, 2, &height, true);
  EXPECT_EQ((CPoint{expected.x, expected.y + 40}), past);

  bool inside = false;
  // y 25 is 5 into the second child and x 31 is just inside its second box: child position 2, plus
  // the start of 4.
  EXPECT_EQ(6, list.PositionFromPoint(dc, 31, 25, &inside));
  EXPECT_EQ(0, list.PositionFromPoint(dc, 31, 95, &inside)) << "below the children";
  // Here a miss is -1, which cannot be mistaken for a position, while the call above answers 0 for
  // the same point.
  EXPECT_EQ(-1, list.PositionFromPointInText(dc, 31, 95, nullptr));
  // Position 5 is the second child's position 1. Its only line runs from 0 to its end mark at 4,
  // which the list shifts to 4 and 8.
  EXPECT_EQ(8, list.LineEnd(5, nullptr));
  EXPECT_EQ(4, list.LineStart(7, nullptr));
  EXPECT_EQ(list.GetChild(1), list.GetLastTextPara());

  ASSERT_TRUE(list.Draw(dc, 5, 7, 0, nullptr));
  EXPECT_EQ(5, list.m_nDrawX);
  EXPECT_EQ(27, list.GetChild(1)->m_nDrawY);
  EXPECT_EQ(nullptr, list.m_pDrawNesting) << "a record made for drawing alone is freed";
  EXPECT_EQ(nullptr, list.GetChild(0)->m_pDrawNesting);
}

TEST_F(CellList, InvertingIndexPositionsInvertsRawRangesInEachChild) {
  for (int i = 0; i < 2; ++i) {
    auto child = std::make_unique<InvertSpy>();
    child->Box(2, 30, 20, CRun::kNotIndexed | CRun::kInserted);
    child->Box(3, 30);
    child->End();
    list.AddChild(std::move(child));
  }
  // Index lengths 4 and 4, raw lengths 6 and 6.
  ASSERT_EQ(8, list.m_nIndexLength);
  // The reversed ends are put in order as 2 to 6 and split at 4, where the second child's index
  // positions begin: 2 to 4 for the first child, 0 to 2 for the second.
  list.Invert(dc, 6, 2, nullptr, true);
  EXPECT_EQ(std::vector<std::string>{"2 4 raw"}, static_cast<InvertSpy*>(list.GetChild(0))->calls);
  EXPECT_EQ(std::vector<std::string>{"0 2 raw"}, static_cast<InvertSpy*>(list.GetChild(1))->calls);
}

TEST_F(CellList, ChildAnswersAreShiftedByTheirStarts) {
  TwoChildren();
  // The children's own answers are the port stubs': a refused insertion
  // leaves the length alone.
  EXPECT_EQ(-1, list.InsertAtIndex(dc, 5, 1));
  EXPECT_EQ(9, list.m_nLength);
  EXPECT_EQ(-1, list.FindAnchor("a"));
  EXPECT_EQ(6, list.FindRun(list.GetChild(1)->GetRun(1)));
  EXPECT_EQ(1, list.FindMarginReferences(CPoint{0, 500}, nullptr, 0)) << "true without a holder too";
  EXPECT_EQ(5, list.NonIndexToIndex(5));
  EXPECT_EQ(0, list.NonIndexToIndex(9)) << "past the last child";
  EXPECT_EQ(0, list.IndexToNonIndex(9, false));
}

TEST(CellListWords, StartOfNextWordNeverPassesTheLength) {
  vestamar::test::EnglishDefaultLocale locale;
  ArticleFixture fixture;
  vestamar::test::CellListSpec spec;
  spec.children = {TextParagraph({u"one two"}), TextParagraph({u"three "})};
  const auto list = ReadCellList(fixture, spec);
  ASSERT_EQ(15, list->m_nLength);
  // The range runs two positions past either end of the list. Here only the upper bound matters,
  // so a start left at -7 passes as well.
  for (std::int32_t p = -2; p <= 17; ++p) {
    std::int32_t start = -7;
    list->GetStartOfNextWord(p, start);
    EXPECT_LE(start, list->m_nLength) << p;
  }
  std::int32_t start = -7;
  // Position 5 is in "two", the last word of the first child, which takes 8 positions with its
  // end; the search must go on into the second child.
  list->GetStartOfNextWord(5, start);
  EXPECT_EQ(8, start) << "the next child's first word";
  // Before the first position there is no word to find, and start keeps the 8 from the call above.
  list->GetStartOfPrevWord(-1, start);
  EXPECT_EQ(8, start);
  list->GetStartOfPrevWord(8, start);
  EXPECT_EQ(4, start);
  std::int32_t end = -7;
  // Position 9 is in "three", which covers 8 to 12; the end is exclusive and leaves out the blank
  // behind the word.
  list->GetWordAt(9, start, end, false);
  EXPECT_EQ(std::make_pair(8, 13), std::make_pair(start, end));
}

TEST(RecalcLengths, ParagraphsCountTheirRunsAndLogChanges) {
  FixedPara para;
  para.Box(2, 10);
  layout_testing::FixedRun& link = para.Box(3, 10, 20, CRun::kLinkRun | CRun::kNoPositions);
  // Both stored lengths are wrong on purpose. The recount corrects only m_nLength, and it also
  // clears kNoPositions from the link run, whose 3 positions then count.
  para.m_nLength = 2;
  para.m_nIndexLength = 9;
  {
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    para.RecalcLengths();
    EXPECT_EQ(6, para.m_nLength) << "5 run positions and the end";
    EXPECT_EQ(9, para.m_nIndexLength);
    EXPECT_EQ(CRun::kLinkRun, link.GetState());
    EXPECT_NE(std::string::npos, log.text().find("Resetting CPara from 2 to 6")) << log.text();
  }
  {
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    para.RecalcLengths();
    EXPECT_EQ("", log.text()) << "nothing changed";
  }
  // Not logged at level 2 or below.
  para.m_nLength = 1;
  {
    vestamar::test::CapturedLog log(2, vestamar::test::CapturedLog::StandardError::kSwallow);
    para.RecalcLengths();
    EXPECT_EQ("", log.text());
  }
}

TEST(RecalcLengths, ListsSumTheirParagraphs) {
  CParaList list;
  auto para = std::make_unique<FixedPara>();
  para->Box(4, 10);
  para->End();
  list.Append(std::move(para));
  auto second = std::make_unique<FixedPara>();
  second->End();
  list.Append(std::move(second));
  ASSERT_EQ(6, list.m_nLength);
  {
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    list.RecalcLengths();
    EXPECT_EQ("", log.text()) << "the sum is stored already";
  }
  // The true sum is 4 + 1 for the first paragraph and 1 for the bare end of the second. The index
  // length is set to an odd value to show that the recount leaves it alone.
  list.m_nLength = 5;
  list.m_nIndexLength = 77;
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  list.RecalcLengths();
  EXPECT_EQ(6, list.m_nLength) << "every end counts";
  EXPECT_EQ(77, list.m_nIndexLength);
  EXPECT_NE(std::string::npos, log.text().find("Resetting CParaList from 5 to 6"));
}

TEST(CopyAttributes, TakesNoFloatsAndKeepsItsZoom) {
  FixedPara other;
  // The float run is held by a unique_ptr and stays with its paragraph; the copy gets the sizes
  // but a null float.
  other.SetLeftFloat(std::make_unique<layout_testing::FixedRun>(1, 10, 10), 10, 10);
  other.m_nLength = 12;
  other.m_nIndexLength = 11;
  other.m_nLayoutHeight = 33;
  other.m_bHasLinks = 1;
  other.SetZoom(150);
  CMiniParaList cell;
  cell.SetZoom(80);
  // Set before the copy to show that the cell's own flag is still set after it.
  cell.m_bJoinAbove = 1;
  cell.CopyAttributes(other);
  EXPECT_EQ(nullptr, cell.GetLeftFloat());
  EXPECT_EQ(10, cell.m_leftFloat[0]) << "the float's sizes come along";
  EXPECT_EQ(80, cell.GetZoom());
  EXPECT_EQ(12, cell.m_nLength);
  EXPECT_EQ(11, cell.m_nIndexLength);
  EXPECT_EQ(33, cell.m_nLayoutHeight);
  EXPECT_EQ(1, cell.m_bHasLinks);
  EXPECT_EQ(1, cell.m_bJoinAbove);
  EXPECT_EQ(other.GetStyle(), cell.GetStyle());
}

}  // namespace mini_para_list_test

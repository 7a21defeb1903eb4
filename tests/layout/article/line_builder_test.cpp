/*
 * Drives the line builder with boxes whose position counts, widths and heights the tests choose,
 * so that line breaks and offsets can be worked out by hand. A test sets the style, adds boxes,
 * tabs or markers, closes the paragraph with End and calls LayOut with a width. It then reads the
 * lines, or the layout values of the runs, which are their x on the line. Shapes and Describe put
 * the lines into one string, so a mismatch shows the whole layout at once. Positioned tabs and
 * flush markers are read from records through ReadRun.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../runs/run_stream.h"
#include "fixed_runs.h"
#include "layout/article/para.h"
#include "layout/runs/tab_run.h"
#include "layout/style/para_style.h"
#include "layout/style/tab.h"
#include "support/run_record_writer.h"

namespace {

using layout_testing::FixedPara;
using layout_testing::FixedRun;

struct LineShape {
  std::int32_t start, count, left, room, height;
};

std::vector<LineShape> Shapes(const CPara& para) {
  std::vector<LineShape> out;
  for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) {
    const CLine& line = para.GetLines().GetAt(i);
    out.push_back({line.m_nStart, line.m_nCount, line.m_nLeft, line.m_nRoom, line.m_nLineHeight});
  }
  return out;
}

// Writes one bracket per line: "[7+6 @0 room 100 h20]" is a line that starts at position 7, counts
// 6, begins at x 0, has 100 units of room and is 20 high.
std::string Describe(const std::vector<LineShape>& shapes) {
  std::string out;
  for (const LineShape& s : shapes) {
    out += "[" + std::to_string(s.start) + "+" + std::to_string(s.count) + " @" + std::to_string(s.left) + " room " +
           std::to_string(s.room) + " h" + std::to_string(s.height) + "]";
  }
  return out;
}

TEST(LineBuilder, ParagraphWithoutRunsAnswersZero) {
  FixedPara para;
  // This paragraph lacks even an end run, so there is nothing to build a line from.
  EXPECT_EQ(0, para.LayOut(300));
  EXPECT_TRUE(para.GetLines().IsEmpty());
}

TEST(LineBuilder, WrapsRunsIntoLinesAndCountsPositions) {
  FixedPara para;
  // The arguments are the positions the run counts and its width; a third gives the height, which
  // is 20 when left out.
  para.Box(3, 40);
  para.Box(4, 40);
  para.Box(5, 40);
  para.End();
  ASSERT_EQ(1, para.LayOut(100));
  // Two boxes take 80 of the 100 units and a third would need 120, so it opens the second line.
  // The first line counts 3 + 4 positions, the second 5 and one for the end.
  EXPECT_EQ("[0+7 @0 room 100 h20][7+6 @0 room 100 h20]", Describe(Shapes(para)));
  EXPECT_EQ(80, para.GetLines().GetAt(0).m_nUsed);
  EXPECT_EQ(1, para.GetLines().GetAt(1).m_bLast);
  EXPECT_EQ(CLine::kNoRun, para.GetLines().GetAt(1).m_posEndRun);
  // The x starts again on each line: the second box follows the first at 40, and the third opens
  // its own line at 0.
  EXPECT_EQ(40, para.GetRun(1)->GetLayoutValue());
  EXPECT_EQ(0, para.GetRun(2)->GetLayoutValue());
  EXPECT_EQ(40, para.m_nLayoutHeight);
}

TEST(LineBuilder, FirstLineIndentIsHalvedToFit) {
  struct Case {
    std::int32_t indent, width, left;
  };
  // An indent of 300 does not fit into 200 and becomes 150, while 50 fits and stays as it is. On a
  // width of 5 the indent of 16 is dropped altogether.
  for (const Case& c : {Case{300, 200, 150}, Case{16, 5, 0}, Case{50, 200, 50}}) {
    SCOPED_TRACE(std::to_string(c.indent) + " on " + std::to_string(c.width));
    FixedPara para;
    para.style.m_nFirstIndent = c.indent;
    para.Box(1, 1);
    para.End();
    ASSERT_EQ(1, para.LayOut(c.width));
    EXPECT_EQ(c.left, para.GetLines().GetAt(0).m_nLeft);
    EXPECT_EQ(c.width - c.left, para.GetLines().GetAt(0).m_nRoom);
  }
}

TEST(LineBuilder, LineSpacing) {
  struct Case {
    std::int32_t spacing, runHeight, height, ascent;
  };
  // 1000 is automatic, negative is exact, positive a minimum.
  for (const Case& c : {Case{0, 30, 30, 30}, Case{1000, 30, 30, 30}, Case{-240, 30, 240, 192},
                        Case{-240, 300, 240, 192}, Case{240, 30, 240, 192}, Case{240, 300, 300, 300}}) {
    SCOPED_TRACE(c.spacing);
    FixedPara para;
    para.style.m_nLineSpacing = c.spacing;
    para.Box(2, 10, c.runHeight);
    para.End();
    ASSERT_EQ(1, para.LayOut(500));
    const CLine& line = para.GetLines().GetAt(0);
    EXPECT_EQ(c.height, line.m_nLineHeight);
    // Where the spacing sets the height, four fifths of it lie above the baseline: 240 * 4 / 5 =
    // 192. Where the run sets it, the baseline comes from the box, whose whole height is ascent. A
    // minimum of 240 thus gives way to a box of 300, while an exact 240 does not.
    EXPECT_EQ(c.ascent, line.GetBaseline());
  }
}

TEST(LineBuilder, TabsPastTheLastStopReachMultiplesOf720) {
  FixedPara para;
  para.Box(1, 100);
  auto& tab = para.Add(std::make_unique<CTabRun>());
  para.Box(1, 100);
  auto& second = para.Add(std::make_unique<CTabRun>());
  para.Box(1, 10);
  para.End();
  ASSERT_EQ(1, para.LayOut(5000));
  // The first box ends at 100, so the tab needs 620 to reach 720. The second box then ends at 820,
  // and the next multiple, 1440, is again 620 away.
  EXPECT_EQ(620, tab.GetWidth());
  EXPECT_EQ(720, para.GetRun(2)->GetLayoutValue());
  EXPECT_EQ(620, second.GetWidth());
  EXPECT_EQ(1440, para.GetRun(4)->GetLayoutValue());
}

TEST(LineBuilder, AlignedTabStops) {
  struct Case {
    std::uint16_t type;
    std::int32_t runX;  // of a 100-wide run after a stop at 1000
  };
  // Type 1 starts the run at the stop, type 2 ends it there (1000 - 100) and type 3 centres it on
  // the stop (1000 - 50). Type 4 gives the same x as type 2 for this run.
  for (const Case& c : {Case{1, 1000}, Case{2, 900}, Case{3, 950}, Case{4, 900}}) {
    SCOPED_TRACE(c.type);
    FixedPara para;
    para.style.m_Tabs.Add(CTab(c.type, 1000));
    para.Box(1, 50);
    para.Add(std::make_unique<CTabRun>());
    para.Box(1, 100);
    para.End();
    ASSERT_EQ(1, para.LayOut(5000));
    EXPECT_EQ(c.runX, para.GetRun(2)->GetLayoutValue());
  }
}

TEST(LineBuilder, IndentsOverFourFifthsAreHalved) {
  FixedPara para;
  para.style.m_nStartIndent = 300;
  para.style.m_nEndIndent = 200;
  para.Box(1, 10);
  para.End();
  // The indents become 150 and 100, which leaves 600 - 250 = 350 units of room.
  ASSERT_EQ(1, para.LayOut(600));  // 500 > 480
  EXPECT_EQ(150, para.GetLines().GetAt(0).m_nLeft);
  EXPECT_EQ(350, para.GetLines().GetAt(0).m_nRoom);
  // At this width the limit is 800, so the full indents apply again: the halving belongs to one
  // layout and is not written back to the style.
  ASSERT_EQ(1, para.LayOut(1000));
  EXPECT_EQ(300, para.GetLines().GetAt(0).m_nLeft);
  EXPECT_EQ(500, para.GetLines().GetAt(0).m_nRoom);
}

TEST(LineBuilder, GluedRunsMoveToTheNextLineTogether) {
  FixedPara para;
  para.Box(1, 60);
  auto& head = para.Box(1, 30);
  auto& tail = para.Box(1, 30);
  // The break between the two is forbidden from both sides. The first 30 would still fit after the
  // 60, but with the second the line would need 120, so the pair moves down as a whole.
  head.breakAfter = false;
  tail.breakBefore = false;
  para.End();
  ASSERT_EQ(1, para.LayOut(100));
  EXPECT_EQ("[0+1 @0 room 100 h20][1+3 @0 room 100 h20]", Describe(Shapes(para)));  // the end counts one
}

TEST(LineBuilder, KeepWithNextMovesDownUnlessAlone) {
  {
    FixedPara para;
    para.Box(1, 50);
    // 50 + 40 would fit, but the box after it would not. The marked run must not be parted from
    // that box, so it leaves the first line and opens the second at x 0.
    para.Box(1, 40, 20, CRun::kKeepWithNext);
    para.Box(1, 50);
    para.End();
    ASSERT_EQ(1, para.LayOut(100));
    EXPECT_EQ("[0+1 @0 room 100 h20][1+3 @0 room 100 h20]", Describe(Shapes(para)));
    EXPECT_EQ(0, para.GetRun(1)->GetLayoutValue());
  }
  {
    FixedPara para;
    // Here the marked run is alone on its line. Moving it down would leave an empty line and bring
    // it to the same place again, so it stays and only its neighbour moves.
    para.Box(1, 90, 20, CRun::kKeepWithNext);
    para.Box(1, 50);
    para.End();
    ASSERT_EQ(1, para.LayOut(100));
    EXPECT_EQ("[0+1 @0 room 100 h20][1+2 @0 room 100 h20]", Describe(Shapes(para)));
  }
}

TEST(LineBuilder, LeftFloatBesideThreeLines) {
  FixedPara para;
  // The float run has no size of its own; the two values of 100 after it are the width and height
  // kept free. Lines beside it thus have 200 of the 300 units, enough for one box of 150.
  para.SetLeftFloat(std::make_unique<FixedRun>(0, 0, 0), 100, 100);
  for (int i = 0; i < 5; ++i) para.Box(1, 150, 40);
  para.End();
  ASSERT_EQ(1, para.LayOut(300));
  // Lines starting at 0, 40 and 80 lie beside the float, one run each; the
  // line at 120 has the full width for two.
  EXPECT_EQ("[0+1 @100 room 200 h40][1+1 @100 room 200 h40][2+1 @100 room 200 h40][3+3 @0 room 300 h40]",
            Describe(Shapes(para)));
  EXPECT_GE(para.m_nLayoutHeight, para.m_nTextTop + 100);
}

TEST(LineBuilder, AlignmentAndDirection) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    std::int32_t left;
  };
  // In these cases 0x1 goes with left to right and 0x2 with right to left, and the higher bit
  // picks the side. Right to left swaps the two sides, so "rtl left" puts the box at 200 - 40 =
  // 160 and "rtl right" at 0.
  for (const Case& c : {Case{"ltr left", 0x05, 0}, Case{"ltr right", 0x09, 160}, Case{"centre", 0x11, 80},
                        Case{"rtl left", 0x06, 160}, Case{"rtl right", 0x0A, 0}, Case{"justify", 0x21, 0}}) {
    SCOPED_TRACE(c.name);
    FixedPara para;
    para.style.m_wStyleFlags = c.flags;
    para.Box(1, 40);
    para.End();
    ASSERT_EQ(1, para.LayOut(200));
    EXPECT_EQ(c.left, para.GetLines().GetAt(0).m_nLeft);
    // The shift is taken from the room: a centred box at 80 leaves 120.
    EXPECT_EQ(200 - c.left, para.GetLines().GetAt(0).m_nRoom);
  }
}

TEST(LineBuilder, RightToLeftStretchesAreReversedForDisplay) {
  FixedPara para;
  para.Box(1, 10);
  para.Box(1, 20).SetFlags(CRun::kRightToLeft);
  para.Box(1, 30).SetFlags(CRun::kRightToLeft);
  para.Box(1, 40);
  para.End();
  std::vector<CRun*> runs;
  // The collected list is in display order, while the paragraph keeps its own. Run 2 comes right
  // after the first box at x 10 and is 30 wide, so run 1 follows at 40.
  para.CollectLineRuns(0, CLine::kNoRun, runs);
  ASSERT_EQ(5u, runs.size());
  EXPECT_EQ(para.GetRun(2), runs[1]);
  EXPECT_EQ(para.GetRun(1), runs[2]);
  ASSERT_EQ(1, para.LayOut(500));
  EXPECT_EQ(10, para.GetRun(2)->GetLayoutValue());
  EXPECT_EQ(40, para.GetRun(1)->GetLayoutValue());
}

TEST(LineBuilder, BreakRunsEndTheLine) {
  FixedPara para;
  para.Box(2, 10);
  // The break ends the line although 500 units would hold everything. It counts one position on
  // the line it ends, hence 2 + 1.
  para.Box(0, 0).SetFlags(CRun::kLineBreak);
  para.Box(2, 10);
  para.End();
  ASSERT_EQ(1, para.LayOut(500));
  EXPECT_EQ("[0+3 @0 room 500 h20][3+3 @0 room 500 h20]", Describe(Shapes(para)));
}

TEST(LineBuilder, OverflowingRunIsTakenOnAnEmptyLine) {
  FixedPara para;
  para.Box(1, 300);
  para.Box(1, 10);
  para.End();
  ASSERT_EQ(1, para.LayOut(100));
  // A run wider than the line would not fit on the next one either, so an empty line takes it and
  // its room grows to 300.
  EXPECT_EQ("[0+1 @0 room 300 h20][1+2 @0 room 100 h20]", Describe(Shapes(para)));
  EXPECT_EQ(300, para.m_nMinWidth);
  EXPECT_EQ(300, para.m_nNeededWidth);
}

TEST(LineBuilder, HostileStyleLengthsDoNotOverflow) {
  FixedPara para;
  // Two indents of INT32_MAX do not add up in 32 bits, and INT32_MIN, here an exact spacing, has
  // no positive counterpart. No particular shape is expected, only that the layout ends and gives
  // lines.
  para.style.m_nStartIndent = INT32_MAX;
  para.style.m_nEndIndent = INT32_MAX;
  para.style.m_nFirstIndent = INT32_MIN;
  para.style.m_nLineSpacing = INT32_MIN;
  para.style.m_nSpaceBefore = INT32_MAX;
  para.style.m_Tabs.Add(CTab(2, INT32_MAX));
  para.Box(1, 10);
  para.Add(std::make_unique<CTabRun>());
  para.Box(1, 10);
  para.End();
  EXPECT_EQ(1, para.LayOut(300));
  EXPECT_FALSE(para.GetLines().IsEmpty());
}

// A run read from its record: positioned tabs and flush markers.
std::unique_ptr<CRun> ReadRun(void (*write)(vestamar::test::ByteWriter&)) {
  vestamar::test::ByteWriter w;
  write(w);
  layout_testing::RunStream stream(w.take());
  return stream.next();
}

std::unique_ptr<CRun> PositionedTab() {
  // ReadRun takes a plain function pointer, so this lambda must not capture anything.
  return ReadRun(
      [](vestamar::test::ByteWriter& w) { vestamar::test::writeTabRun(w, vestamar::test::kPositionedTabRunType); });
}

std::unique_ptr<CRun> FlushMarker() {
  return ReadRun([](vestamar::test::ByteWriter& w) { vestamar::test::writeSpecialRun(w, 0, CSpecialRun::kFlush); });
}

std::vector<std::int32_t> PadsAbove(const CPara& para) {
  std::vector<std::int32_t> pads;
  for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) pads.push_back(para.GetLines().GetAt(i).m_nPadAbove);
  return pads;
}

TEST(LineBuilder, OneVersePerLineWithItsPad) {
  // Three verses, each opened by a group start; at one unit a twip the pad
  // above a verse is 120 and its line hangs 540 left of the indent.
  FixedPara para;
  // The indent leaves space for the outdent: the lines start at 1000 - 540 = 460 and have 5000 -
  // 460 = 4540 units of room.
  para.style.m_nStartIndent = 1000;
  for (int verse = 0; verse < 3; ++verse) {
    para.Box(1, 10, 20, CRun::kGroupStart);
    para.Box(4, 200);
  }
  para.End();
  ASSERT_EQ(1, para.LayOut(5000));
  // The three verses take 630 units together and would fit on one line, so it is the group starts
  // that end the lines. The last line counts one more for the end.
  EXPECT_EQ("[0+5 @460 room 4540 h20][5+5 @460 room 4540 h20][10+6 @460 room 4540 h20]", Describe(Shapes(para)));
  EXPECT_EQ((std::vector<std::int32_t>{120, 120, 120}), PadsAbove(para));
  EXPECT_EQ(3 * (120 + 20), para.m_nLayoutHeight);

  // A verse longer than a line: only its first line gets the pad and the
  // outdent; break runs inside a verse do not end lines of their own.
  FixedPara wrapped;
  wrapped.Box(1, 10, 20, CRun::kGroupStart);
  // The first line holds 10 + 800. Another 800 would make 1610, so the second long box goes to a
  // line of its own, which gets no pad.
  wrapped.Box(1, 800);  // the outdent widens the verse's first line to 1540
  wrapped.Box(1, 800);
  wrapped.Box(1, 10, 20, CRun::kGroupStart);
  wrapped.Box(1, 50);
  wrapped.End();
  ASSERT_EQ(1, wrapped.LayOut(1000));
  EXPECT_EQ((std::vector<std::int32_t>{120, 0, 120}), PadsAbove(wrapped));
  EXPECT_EQ(3u, wrapped.GetLines().GetCount());
}

TEST(LineBuilder, PositionedTabsReachTheirOwnX) {
  struct Case {
    const char* name;
    std::int32_t target;
    std::int32_t width;  // of the tab after layout
  };
  // The text before the tab ends at 100. A target of 300 therefore needs a width of 200, while one
  // of 50 lies behind the text and gives 0, as no target at all does.
  for (const Case& c : {Case{"without an x", -1, 0}, Case{"at 300", 300, 200}, Case{"behind the text", 50, 0}}) {
    SCOPED_TRACE(c.name);
    FixedPara para;
    para.Box(1, 100);
    auto& tab = static_cast<CTabRun&>(para.Add(PositionedTab()));
    para.Box(1, 10);
    para.End();
    tab.SetWidth(77);  // left from an earlier layout
    tab.SetTabTarget(c.target);
    tab.SetTabTargetSet(true);
    ASSERT_EQ(1, para.LayOut(1000));
    // The layout uses the target up, so it has to be set again before another layout can use it.
    EXPECT_FALSE(tab.IsTabTargetSet());
    EXPECT_EQ(c.width, tab.GetWidth());
    EXPECT_EQ(100 + c.width, para.GetRun(2)->GetLayoutValue());
  }
}

TEST(LineBuilder, FlushMarkerPushesTheRestToTheRightEnd) {
  FixedPara para;
  para.Box(1, 50);
  CRun& marker = para.Add(FlushMarker());
  para.Box(1, 50);
  para.Box(1, 210);
  para.Box(1, 20);
  para.End();
  marker.SetWidth(40);  // left from an earlier layout
  ASSERT_EQ(1, para.LayOut(300));
  ASSERT_EQ(2u, para.GetLines().GetCount());
  // The first line holds two boxes of 50, as the 210 would not fit any more. The marker takes the
  // other 200 units, and its old width of 40 must not enter the sum.
  EXPECT_EQ(200, marker.GetWidth());  // the room the line leaves
  EXPECT_EQ(250, para.GetRun(2)->GetLayoutValue());
  EXPECT_EQ(300, para.GetLines().GetAt(0).m_nRight);
  // The following line stays flush right.
  EXPECT_EQ(70, para.GetLines().GetAt(1).m_nLeft);
  // The line uses 210 + 20 = 230 units, and the 70 left over go in front of its first run.
  EXPECT_EQ(70, para.GetRun(3)->GetLayoutValue());

  // A break ends the flushing.
  FixedPara broken;
  broken.Box(1, 50);
  broken.Add(FlushMarker());
  broken.Box(1, 200);
  broken.Box(1, 100);
  broken.Box(0, 0).SetFlags(CRun::kLineBreak);
  broken.Box(1, 50);
  broken.End();
  ASSERT_EQ(1, broken.LayOut(300));
  ASSERT_EQ(3u, broken.GetLines().GetCount());
  // The line that holds the break already starts at 0, not at 300 - 100 = 200, so the flushing
  // ends with that line and not after it.
  EXPECT_EQ(0, broken.GetLines().GetAt(1).m_nLeft);
  EXPECT_EQ(0, broken.GetLines().GetAt(2).m_nLeft);
}

TEST(LineBuilder, TransientRunsAreRemovedBeforeLayout) {
  for (const std::uint8_t remove : {1, 0}) {
    SCOPED_TRACE(remove);
    FixedPara para;
    para.m_bRemoveTransient = remove;
    para.Box(1, 10);
    para.Box(2, 30, 50, CRun::kBreakHeight);  // a run the display options inserted
    para.Box(1, 10);
    para.End();
    // Taken before the layout, since removing a run changes the length.
    const std::int32_t length = para.m_nLength;
    ASSERT_EQ(1, para.LayOut(500));
    EXPECT_EQ(remove != 0 ? 3u : 4u, para.GetRunCount());
    EXPECT_EQ(remove != 0 ? length - 2 : length, para.m_nLength);
    // The removed run takes its height of 50 and its two positions with it, so the line falls back
    // to the 20 of the other boxes.
    EXPECT_EQ(remove != 0 ? 20 : 50, para.GetLines().GetAt(0).m_nLineHeight);
    EXPECT_EQ(para.m_nLength, para.GetLines().GetAt(0).m_nCount);  // both count the end mark
  }
}

}  // namespace

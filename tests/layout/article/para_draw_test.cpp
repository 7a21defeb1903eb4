// Drawing, inversion and hit tests of laid-out paragraphs on the recording
// backend, whose call lists are the expected output.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "fixed_runs.h"
#include "layout/runs/char_run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

using layout_testing::FixedPara;
using layout_testing::FixedRun;

struct ParaDrawing : ::testing::Test {
  // Empties the view's list as it reads it, so each comparison sees only what was called since the
  // last. A bare call throws away the calls of the setup.
  std::string Calls() {
    std::string out;
    for (const std::string& call : view.calls()) out += call + "\n";
    view.clearCalls();
    return out;
  }
  // Boxes of 3, 4 and 5 positions, 40 wide each: lines [0, 7) and [7, 13)
  // at width 100, 20 high.
  static void ThreeBoxes(FixedPara& para) {
    para.Box(3, 40);
    para.Box(4, 40);
    para.Box(5, 40);
    para.End();
    ASSERT_EQ(1, para.LayOut(100));
    ASSERT_EQ(2u, para.GetLines().GetCount());
  }

  layout_testing::ArticleFixture fixture;
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

TEST_F(ParaDrawing, InvertingTheWholeParagraphCoversEveryLineAndTheEndMark) {
  FixedPara para;
  ThreeBoxes(para);
  // Inverting works from the place recorded by the last drawing, so the paragraph must be drawn
  // first.
  ASSERT_TRUE(para.Draw(dc, 10, 100, 0, nullptr));
  Calls();
  // Reversed ends are accepted. The two boxes of the first line join into one rectangle of 80,
  // while the end mark, 10 wide, gets its own.
  para.Invert(dc, 13, 0, nullptr, false);
  EXPECT_EQ("invertRect {10 100 80 20}\ninvertRect {10 120 40 20}\ninvertRect {50 120 10 20}\n", Calls());
  // Part of a run, in index positions: the first box is 4 positions later.
  para.Invert(dc, 1, 2, nullptr, false);
  EXPECT_EQ("invertRect {23 100 13 20}\n", Calls());
  para.Invert(dc, 5, 5, nullptr, false);
  EXPECT_EQ("", Calls());
  // The clip ends at 110, which halves the first line and leaves out the second, starting at 120.
  const CRect clip{0, 0, 640, 110};
  para.Invert(dc, 0, 13, &clip, false);
  EXPECT_EQ("invertRect {10 100 80 10}\n", Calls());
}

TEST_F(ParaDrawing, IndexInversionSkipsNonIndexRuns) {
  FixedPara para;
  para.Box(2, 20);
  para.Box(2, 20, 20, CRun::kInserted);
  para.Box(2, 20);
  para.End();
  ASSERT_EQ(1, para.LayOut(100));
  ASSERT_TRUE(para.Draw(dc, 0, 0, 0, nullptr));
  Calls();
  // The inserted box has no index positions, so index 2 is the start of the third box. The range
  // falls apart into two rectangles on either side of the skipped one.
  para.Invert(dc, 1, 3, nullptr, true);  // the last of the first box, the first of the third
  EXPECT_EQ("invertRect {10 0 10 20}\ninvertRect {40 0 10 20}\n", Calls());
}

TEST_F(ParaDrawing, RightToLeftParagraphsMirror) {
  FixedPara para;
  para.style.m_wStyleFlags = CParaStyle::kRightToLeft | CParaStyle::kAlignRight;
  ThreeBoxes(para);
  std::int32_t height = 0;
  // Positions count from the right edge at 100: position 3, behind a box of 40, is at 60.
  const CPoint start = para.PointFromPosition(dc, 0, &height, true);
  EXPECT_EQ(100, start.x);
  EXPECT_EQ(20, height);
  EXPECT_EQ(60, para.PointFromPosition(dc, 3, &height, true).x);
  bool inside = false;
  // x 87 is 13 from the right edge, one third of the first box, hence position 1.
  EXPECT_EQ(1, para.PositionFromPoint(dc, 87, 5, &inside));
  EXPECT_TRUE(inside);
  ASSERT_TRUE(para.Draw(dc, 10, 0, 0, nullptr));
  EXPECT_EQ(
      // Runs get the right end of their box: the alignment draws them leftwards.
      "setTextAlign 68\n"
      "drawRectangle {110 0 40 20}\n"
      "drawRectangle {70 0 40 20}\n"
      "drawRectangle {110 20 40 20}\n"
      "setTextAlign 0\n",
      Calls());
  // Two of three positions are 26 units wide and end at the right edge, 10 + 100, so the rectangle
  // starts at 84.
  para.Invert(dc, 0, 2, nullptr, false);
  EXPECT_EQ("setTextAlign 68\ninvertRect {84 0 26 20}\nsetTextAlign 0\n", Calls());
}

TEST_F(ParaDrawing, LineOfNoHeightDrawsNothingAndRecordsItsOrigin) {
  FixedPara para;
  FixedRun& run = para.Box(2, 30, 0);
  para.End();
  ASSERT_EQ(1, para.LayOut(100));
  ASSERT_EQ(0, para.Line(0).GetFullHeight());
  // Drawing succeeds without reaching the run, but the line still notes its place.
  EXPECT_TRUE(para.Draw(dc, 7, 9, 0, nullptr));
  EXPECT_TRUE(run.drawnAt.empty());
  EXPECT_EQ(7, para.Line(0).m_nDrawX);
  EXPECT_EQ(9, para.Line(0).m_nDrawY);
}

TEST_F(ParaDrawing, PointsAndPositions) {
  FixedPara para;
  ThreeBoxes(para);
  struct Case {
    std::int32_t x, y, position;
    bool inside;
  };
  // The last line's box ends at 100; a line is 20 high.
  for (const Case& c : {Case{111, 25, 13, false}, Case{105, 25, 12, false}, Case{111, 5, 6, false},
                        Case{0, 5, 0, true}, Case{-4, 30, 7, true}, Case{12, 5, 1, true}, Case{45, 5, 4, true},
                        Case{70, 30, 12, false}, Case{95, 5, 7, false}, Case{20, 500, 10, true}}) {
    // Starts as the opposite of the expected answer, so the check fails if the call leaves it
    // unset.
    bool inside = !c.inside;
    EXPECT_EQ(c.position, para.PositionFromPoint(dc, c.x, c.y, &inside)) << c.x << "," << c.y;
    EXPECT_EQ(c.inside, inside) << c.x << "," << c.y;
  }
  std::int32_t height = -1;
  // Position 7 is both the end of the first line and the start of the second; the last argument
  // chooses between them.
  EXPECT_EQ((CPoint{80, 0}), para.PointFromPosition(dc, 7, &height, false));  // a line's end stays on it
  EXPECT_EQ((CPoint{0, 20}), para.PointFromPosition(dc, 7, &height, true));
  EXPECT_EQ((CPoint{40, 20}), para.PointFromPosition(dc, 12, &height, true));
  EXPECT_EQ((CPoint{0, 0}), para.PointFromPosition(dc, 40, &height, true));
  EXPECT_EQ(0, height);
  CRun* hit = nullptr;
  EXPECT_EQ(8, para.PositionFromPointInText(dc, 10, 25, &hit));
  EXPECT_EQ(para.GetRun(2), hit);
  // x 60 is beyond the box and the end mark, which stop at 50. A miss also clears the run found
  // before.
  EXPECT_EQ(-1, para.PositionFromPointInText(dc, 60, 25, &hit));
  EXPECT_EQ(nullptr, hit);
  EXPECT_EQ(0, para.LineStart(5, nullptr));
  EXPECT_EQ(6, para.LineEnd(5, nullptr));
  EXPECT_EQ(7, para.LineStart(12, nullptr));
  EXPECT_EQ(12, para.LineEnd(12, nullptr));
  EXPECT_EQ(40, para.LineEnd(40, nullptr));  // no line holds it
  EXPECT_EQ(0, para.LineStart(40, nullptr));
}

TEST_F(ParaDrawing, LinesThatStartOrEndRightToLeftStopBeforeTheGroup) {
  FixedPara para;
  // The runs hold positions 0 to 1, 2 to 4, 5 to 8 and 9. The start skips the leading
  // right-to-left run, and the end stops at 5, before both trailing ones, which count as one
  // group.
  para.Box(2, 20, 20, 0, CRun::kRightToLeft);
  para.Box(3, 20);
  para.Box(4, 20, 20, 0, CRun::kRightToLeft);
  para.Box(1, 20, 20, 0, CRun::kRightToLeft);
  ASSERT_EQ(1, para.LayOut(200));
  const CLine& line = para.Line(0);
  EXPECT_EQ(2, para.LineStart(0, &line));
  EXPECT_EQ(5, para.LineEnd(0, &line));
}

TEST_F(ParaDrawing, ThinTopBorderIsOneUnitHigh) {
  FixedPara para;
  para.style.m_brTop = CBorder(CBorder::kSingle, 1, 0);
  // The low byte of the colour is red, which the brush shows as rgba(1 0 0 1).
  para.style.m_brTop.m_crBorderColor = 0x0000FF;
  para.Box(1, 10);
  para.End();
  ASSERT_EQ(1, para.LayOut(100));
  para.m_nDpiX = para.m_nDpiY = 96;
  ASSERT_TRUE(para.Draw(dc, 0, 50, 0, nullptr));
  const std::string calls = Calls();
  EXPECT_NE(std::string::npos, calls.find("selectBrush rgba(1 0 0 1)\ndrawRectangle {0 50 100 1}\n")) << calls;
}

TEST_F(ParaDrawing, ClipAboveTheParagraphEndsDrawingAtOnce) {
  FixedPara para;
  ThreeBoxes(para);
  const CRect clip{0, 0, 640, 40};
  // A clip that ends above the paragraph is no failure: the result is true, unlike the false of a
  // run that stops drawing.
  EXPECT_TRUE(para.Draw(dc, 0, 100, 10, &clip));
  EXPECT_EQ("", Calls());
  // A clip over the second line draws that line alone.
  const CRect second{0, 121, 640, 130};
  EXPECT_TRUE(para.Draw(dc, 0, 100, 0, &second));
  EXPECT_EQ("drawRectangle {0 120 40 20}\n", Calls());
}

TEST_F(ParaDrawing, RunThatStopsDrawingStopsTheParagraph) {
  FixedPara para;
  para.Box(3, 40).stopDrawing = true;
  FixedRun& after = para.Box(4, 40);
  para.End();
  // Width 50 puts each box on its own line, so the stop in the first line has to keep the later
  // line from being drawn as well.
  ASSERT_EQ(1, para.LayOut(50));
  EXPECT_FALSE(para.Draw(dc, 0, 0, 0, nullptr));
  EXPECT_TRUE(after.drawnAt.empty());
}

TEST_F(ParaDrawing, BorderedParagraphWithADropCap) {
  FixedPara para;
  para.style.m_nSpaceBefore = 5;
  para.style.m_nSpaceAfter = 3;
  para.style.m_brLeft = CBorder(CBorder::kSingle, 2, 4);
  para.style.m_brLeft.m_crBorderColor = 0x0000FF;
  para.style.m_brRight = CBorder(CBorder::kSingle, 3, 1);
  para.style.m_brTop = CBorder(CBorder::kSingle, 2, 2);
  para.style.m_brTop.m_crBorderColor = 0x00FF00;
  para.style.m_brBottom = CBorder(CBorder::kDouble, 4, 6);
  para.style.m_wDropCapLines = 2;
  para.style.m_wDropCapChars = 1;
  auto cap = std::make_unique<CCharRun>(CLString(u"B"), fixture.formats.GetFormat(0), 0, 0, 0);
  // Measured before the move, since the paragraph takes over the run and needs its width for the
  // float.
  cap->Measure(dc);
  const std::int32_t capWidth = cap->GetTotalWidth();
  para.SetLeftFloat(std::move(cap), capWidth, 40);
  para.Box(3, 40);
  para.Box(4, 40);
  para.End();
  ASSERT_EQ(1, para.LayOut(120));
  Calls();
  // Going down, 20 + 5 puts the top border at 25, and its width and gap of 2 each put the content
  // at 29. Side borders cover 2 + 2 + 40 + 6 + 4 = 54 units, the 40 being the drop cap's height.
  // The left border is at 10 - 4 - 2 = 4, the right one at 10 + 120 + 1 = 131.
  ASSERT_TRUE(para.Draw(dc, 10, 20, 0, nullptr));
  // Borders around the drop cap, each a rectangle in its colour with the
  // brush found before restored after it; the drop cap left of the text's
  // indent, its baseline at the content top (29) plus its ascent; the bottom
  // border under the last line.
  EXPECT_EQ(
      "selectBrush rgba(1 0 0 1)\n"
      "drawRectangle {4 25 2 54}\n"
      "selectBrush none\n"
      "selectBrush rgba(0 0 0 1)\n"
      "drawRectangle {131 25 3 54}\n"
      "selectBrush none\n"
      "selectBrush rgba(0 1 0 1)\n"
      "drawRectangle {4 25 130 2}\n"
      "selectBrush none\n"
      "setTextColor rgba(0 0 0 1)\n"
      "setLanguage 1033\n"
      "selectFont Times New Roman 16\n"
      "drawText \"B\" {10 40 0 0} 0\n"
      "drawRectangle {17 29 40 20}\n"
      "drawRectangle {57 29 40 20}\n"
      "selectBrush rgba(0 0 0 1)\n"
      "drawRectangle {4 55 130 4}\n"
      "selectBrush none\n",
      Calls());
}

TEST_F(ParaDrawing, RightToLeftParagraphWithAPictureFloat) {
  FixedPara para;
  para.style.m_wStyleFlags = CParaStyle::kRightToLeft | CParaStyle::kAlignRight;
  // The float takes up 174 units in all, more than the 30 of its picture. The first run's right
  // end is therefore at 300 - 174 = 126, and the next ones follow 40 further left each.
  para.SetLeftFloat(std::make_unique<FixedRun>(0, 30, 25), 30 + 144, 25 + 144);
  para.Box(3, 40);
  para.Box(4, 40);
  para.Box(2, 40);
  para.End();
  ASSERT_EQ(1, para.LayOut(300));
  ASSERT_TRUE(para.Draw(dc, 0, 0, 0, nullptr));
  // The float keeps its place; the runs' right ends are mirrored.
  EXPECT_EQ(
      "drawRectangle {0 144 30 25}\n"
      "setTextAlign 68\n"
      "drawRectangle {126 0 40 20}\n"
      "drawRectangle {86 0 40 20}\n"
      "drawRectangle {46 0 40 20}\n"
      "setTextAlign 0\n",
      Calls());
}

}  // namespace

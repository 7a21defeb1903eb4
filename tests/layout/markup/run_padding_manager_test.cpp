/*
 * Feeds runs in line order to a padding manager and reads back what it wrote: lead and trail
 * widths on the runs themselves, top and bottom room on the manager. Formats are registered in the
 * process-wide markup list, and runs refer to them by index. Neighbouring runs with the same
 * border form one span, whose closing edge is known when a following run without that border
 * arrives. For this reason most lines here end with a run of index 0, the empty format.
 */
#include "layout/markup/run_padding_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/runs/run.h"
#include "support/captured_log.h"

namespace paddingtest {
namespace {

using vestamar::test::CapturedLog;

// Sides are bits, so one border can name several: kLeft | kRight is 5.
constexpr std::uint32_t kLeft = 1;
constexpr std::uint32_t kTop = 2;
constexpr std::uint32_t kRight = 4;
constexpr std::uint32_t kBottom = 8;

// The registry index of a format with these borders (width in hundredths).
int Markup(std::vector<MarkupBorder> borders, std::vector<MarkupAnnotation> annotations = {}) {
  MarkupFormat format;
  format.borders.insert(borders.begin(), borders.end());
  format.annotations.insert(annotations.begin(), annotations.end());
  return GetMarkupFormatList().Add(format);
}

// Width is given in hundredths, so 300 stands for a border 3 wide.
MarkupBorder Border(std::uint32_t sides, std::uint32_t width, std::int32_t style = 1) {
  return MarkupBorder{style, sides, 0, 0, 1, width};
}

// The tests use the third value as flags, where 1 asks for edges, and the fourth as position: 1
// reserves room above the run, 2 below it.
MarkupAnnotation Annotation(const char16_t* name, std::int32_t flags, std::int32_t position) {
  MarkupAnnotation annotation;
  annotation.name = name;
  annotation.values[2] = flags;
  annotation.values[3] = position;
  return annotation;
}

// Owns the runs of one line. Both widths start at -7, a value the manager would not compute, so a
// test can tell a width set to 0 from one never written. The vector gets its full size at once,
// which keeps the addresses handed to AddRun valid.
struct Runs {
  explicit Runs(std::vector<int> markup) : runs(markup.size()) {
    for (std::size_t i = 0; i < markup.size(); ++i) {
      runs[i].SetMarkupIndex(markup[i]);
      runs[i].SetLeadWidth(-7);
      runs[i].SetTrailWidth(-7);
    }
  }
  void AddAll(CRunPaddingManager& manager) {
    for (CRun& run : runs) manager.AddRun(&run);
  }
  std::vector<CRun> runs;
};

// The style chooses how lines and width combine: two lines of width 1 give 8 for style 6, 9 for
// style 7 and 7 for style 8. Styles 0 and 12 give 0 here, and so does a border with no lines.
TEST(BorderExtentTest, Styles) {
  struct Case {
    std::int32_t style;
    std::uint32_t lines;
    float width;
    float extent;
  };
  for (const Case& c : {Case{1, 1, 1.5f, 1.5f}, Case{6, 2, 1.0f, 8.0f}, Case{9, 1, 2.0f, 5.0f}, Case{12, 1, 2.0f, 0.0f},
                        Case{5, 2, 2.0f, 5.0f}, Case{7, 2, 1.0f, 9.0f}, Case{8, 2, 1.0f, 7.0f}, Case{0, 1, 2.0f, 0.0f},
                        Case{1, 0, 2.0f, 0.0f}}) {
    // Packs style and line count into one number for the trace: style 6 with 2 lines prints 602.
    SCOPED_TRACE(c.style * 100 + static_cast<int>(c.lines));
    EXPECT_FLOAT_EQ(BorderExtent(c.style, c.lines, c.width), c.extent);
  }
}

// A span over two runs puts its opening edge on the lead of the first and its closing edge on the
// trail of the second; the edges between them are 0. Direction decides which side opens: a border
// with kLeft alone gives leadA 3 from left to right, but trailB 3 from right to left.
TEST(RunPaddingManagerTest, BorderedSpanInBothDirections) {
  struct Case {
    bool rightToLeft;
    std::uint32_t sides;
    std::int32_t leadA, trailA, leadB, trailB, leadC;
  };
  for (const Case& c : {Case{false, kLeft | kRight, 3, 0, 0, 3, 0}, Case{true, kLeft | kRight, 3, 0, 0, 3, 0},
                        Case{false, kLeft, 3, 0, 0, 0, 0}, Case{true, kLeft, 0, 0, 0, 3, 0},
                        Case{false, kRight, 0, 0, 0, 3, 0}, Case{true, kRight, 3, 0, 0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.rightToLeft) + " sides " + std::to_string(c.sides));
    // Both runs carry the same index, so the border continues from one to the other, and the run
    // with index 0 closes it.
    const int bordered = Markup({Border(c.sides, 300)});
    Runs line({bordered, bordered, 0});
    CRunPaddingManager manager(nullptr, c.rightToLeft);
    line.AddAll(manager);
    EXPECT_EQ(line.runs[0].GetLeadWidth(), c.leadA);
    EXPECT_EQ(line.runs[0].GetTrailWidth(), c.trailA);
    EXPECT_EQ(line.runs[1].GetLeadWidth(), c.leadB);
    EXPECT_EQ(line.runs[1].GetTrailWidth(), c.trailB);
    EXPECT_EQ(line.runs[2].GetLeadWidth(), c.leadC);
    EXPECT_EQ(line.runs[2].GetTrailWidth(), -7);  // the last run has no follower yet
    EXPECT_EQ(manager.GetTopPadding(), 0u);
    EXPECT_EQ(manager.GetBottomPadding(), 0u);
  }
}

TEST(RunPaddingManagerTest, WidestBorderOfASpanStartsIt) {
  // Both borders open on the left, with extents 3 and 5, and the larger is taken, not the sum of
  // 8. The first border alone has a right side, so the span closes with 3.
  const int twoBorders = Markup({Border(kLeft | kRight, 300), Border(kLeft, 200, 6)});
  Runs line({twoBorders, 0});
  CRunPaddingManager manager(nullptr, false);
  line.AddAll(manager);
  EXPECT_EQ(line.runs[0].GetLeadWidth(), 5);  // style 6, one line of width 2
  EXPECT_EQ(line.runs[0].GetTrailWidth(), 3);
}

TEST(RunPaddingManagerTest, VerticalRoomUntilReset) {
  // The third border's side bit, 0x10, is none of the four sides, so its width of 3 must show up
  // nowhere. The other two give 200 / 100 = 2 above and 400 / 100 = 4 below.
  const int boxed = Markup({Border(kTop, 200), Border(kBottom, 400), Border(0x10, 300)});
  Runs line({0, boxed, 0});
  CRunPaddingManager manager(nullptr, false);
  line.AddAll(manager);
  EXPECT_EQ(manager.GetTopPadding(), 2u);
  EXPECT_EQ(manager.GetBottomPadding(), 4u);
  // Top and bottom borders give no edge padding.
  EXPECT_EQ(line.runs[1].GetLeadWidth(), 0);
  EXPECT_EQ(line.runs[1].GetTrailWidth(), 0);
  manager.Reset();
  EXPECT_EQ(manager.GetTopPadding(), 0u);
  EXPECT_EQ(manager.GetBottomPadding(), 0u);
  // A span open on the last line starts again on the next one.
  const int bordered = Markup({Border(kLeft | kRight, 300)});
  Runs first({bordered});
  first.AddAll(manager);
  manager.Reset();
  Runs next({bordered});
  // Without the Reset the equal index would continue the open span, and this lead would be 0, like
  // that of the second run in the span test above.
  next.AddAll(manager);
  EXPECT_EQ(next.runs[0].GetLeadWidth(), 3);
}

// A positive line height is the room reserved; at -1 or 0 the run's own height of 17 is used
// instead.
TEST(RunPaddingManagerTest, AnnotationsReserveHeight) {
  const int above = Markup({}, {Annotation(u"gloss", 0, 1)});
  const int below = Markup({}, {Annotation(u"morph", 0, 2)});
  struct Case {
    int markup;
    std::int32_t lineHeight;
    std::uint32_t top, bottom;
  };
  for (const Case& c : {Case{above, -1, 17, 0}, Case{above, 12, 12, 0}, Case{below, -1, 0, 17}, Case{below, 0, 0, 17},
                        Case{below, 9, 0, 9}}) {
    SCOPED_TRACE(std::to_string(c.markup) + " " + std::to_string(c.lineHeight));
    Runs line({c.markup});
    // The height has to be set before the run is added, because AddRun takes the reserved room
    // from it.
    line.runs[0].SetHeight(17);
    CRunPaddingManager manager(nullptr, false);
    manager.SetLineHeight(c.lineHeight);
    line.AddAll(manager);
    EXPECT_EQ(manager.GetTopPadding(), c.top);
    EXPECT_EQ(manager.GetBottomPadding(), c.bottom);
    // Flags of 0 ask for no edge, yet the lead is still written: it moves from -7 to 0.
    EXPECT_EQ(line.runs[0].GetLeadWidth(), 0);
  }
}

TEST(RunPaddingManagerTest, AnnotationEdgesLogThePortLine) {
  const int edged = Markup({}, {Annotation(u"note", 1, 1)});
  Runs line({edged, edged, 0});
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  CRunPaddingManager manager(nullptr, false);
  line.AddAll(manager);
  const std::string text = log.text();
  int lines = 0;
  // The search resumes one character after each match, so every occurrence of the marker is
  // counted, not just the first.
  for (std::size_t at = text.find(":1125"); at != std::string::npos; at = text.find(":1125", at + 1)) ++lines;
  EXPECT_EQ(lines, 2);  // the start at the first run, the end at the third
  EXPECT_NE(text.find("***  PORT: "), std::string::npos);
  EXPECT_EQ(line.runs[0].GetLeadWidth(), 0);
  EXPECT_EQ(line.runs[1].GetTrailWidth(), 0);
}

// An index below zero or past the end of the list acts like a run without markup: it closes the
// span before it, which gives the first run its trail of 3.
TEST(RunPaddingManagerTest, MarkupOutOfRangeClosesTheSpans) {
  const int bordered = Markup({Border(kLeft | kRight | kTop, 300)});
  // The loop body registers no formats, so the count read here stays valid and count + 5 remains
  // out of range.
  for (const int missing : {-1, GetMarkupFormatList().GetCount() + 5}) {
    SCOPED_TRACE(missing);
    Runs line({bordered, missing});
    // The heights 20 and 30 are there to be noticed: if the run with the missing format reserved
    // any room, one of them would replace the expected 3 or 0.
    line.runs[1].SetHeight(20);
    CRunPaddingManager manager(nullptr, false);
    manager.SetLineHeight(30);
    line.AddAll(manager);
    EXPECT_EQ(line.runs[0].GetTrailWidth(), 3);
    EXPECT_EQ(line.runs[1].GetLeadWidth(), 0);
    EXPECT_EQ(manager.GetTopPadding(), 3u);  // the bordered run's own top only
    EXPECT_EQ(manager.GetBottomPadding(), 0u);
  }
}

TEST(RunPaddingManagerTest, NullRunIsIgnored) {
  const int bordered = Markup({Border(kLeft | kRight, 300)});
  Runs line({bordered});
  CRunPaddingManager manager(nullptr, false);
  line.AddAll(manager);
  manager.AddRun(nullptr);
  // A null run does not close the open span as a run without markup would, so the trail still
  // holds its initial -7.
  EXPECT_EQ(line.runs[0].GetTrailWidth(), -7);
}

}  // namespace
}  // namespace paddingtest

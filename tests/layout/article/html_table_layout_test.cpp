// HTML tables laid out on the recording backend (7 pixels per character,
// lines 12 high, 96 dpi: 15 twips to the pixel): measuring, width sharing,
// row heights, placement and cell boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "html_table_fixture.h"
#include "fixed_runs.h"
#include "layout/article/expand_request.h"
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"
#include "support/html_table_record_writer.h"
#include "support/run_record_writer.h"

namespace html_table_layout_test {

using Table = CHtmlTablePara;
using html_table_testing::CellAt;
using html_table_testing::Grid;
using html_table_testing::Text;
using vestamar::test::HtmlCellRecord;
using vestamar::test::HtmlTableRecord;
using vestamar::test::ParaListSpec;
using layout_testing::FixedPara;
using layout_testing::FixedRun;

// Shared by the layout tests: the recording device and view give the tables a device context, and
// Read turns a grid record into a table through the fixture's styles, formats and title.
struct TableLayout : ::testing::Test {
  std::unique_ptr<Table> Read(const HtmlTableRecord& grid) { return html_table_testing::ReadTable(grid, fixture); }

  // Member order matters here. The installation is built from the device and dc comes from the
  // view, so each must be declared after what it uses; C++ builds members in this order and
  // destroys them in reverse.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
};

// Calls Distribute directly with made-up sums. It picks its case by comparing the available width
// with the sums passed in, while the widths it hands out come from the pairs, so the sums need not
// match the pairs.
TEST(TableDistribute, TheFourCases) {
  // Columns 0 and 2 share; column 1 is not in the list and keeps 0.
  const Table::WidthPairs pairs = {{10, 30}, {99, 99}, {20, 50}};
  // Column indexes, which select entries both in the pairs and in the widths to fill.
  const std::vector<std::int32_t> list = {0, 2};
  struct Case {
    const char* name;
    std::int64_t available, sumMin, sumMax;
    bool stretch;
    std::int32_t w0, w2;
  };
  // For 55 available, 25 pixels lie above the minimums and the spreads are 20 and 30 of 50, so the
  // columns gain 10 and 15 and end at 20 and 35. For 85 stretched, the surplus of 5 gives 5 / 2 =
  // 2 to each column, ending at 32 and 52.
  const Case cases[] = {
      {"below the minimums: minimums", 25, 30, 80, true, 10, 20},
      {"at the minimums: minimums", 30, 30, 80, true, 10, 20},
      {"equal sums, stretched: surplus shared, remainder lost", 91, 80, 80, true, 30 + 5, 50 + 5},
      {"equal sums, not stretched: minimums", 91, 80, 80, false, 10, 20},
      {"between: in proportion to the spread", 55, 30, 80, false, 10 + 25 * 20 / 50, 20 + 25 * 30 / 50},
      {"at the maximums", 80, 30, 80, true, 30, 50},
      {"above, stretched: surplus shared, remainder lost", 85, 30, 80, true, 32, 52},
      {"above, not stretched: maximums", 85, 30, 80, false, 30, 50},
  };
  for (const Case& c : cases) {
    // Starts from zeros in each case, so that a write to the unlisted column 1 would show.
    std::vector<std::int32_t> widths(3, 0);
    const std::int64_t used = Table::Distribute(c.available, c.sumMin, c.sumMax, c.stretch, pairs, list, widths);
    EXPECT_EQ(c.w0, widths[0]) << c.name;
    EXPECT_EQ(0, widths[1]) << c.name;
    EXPECT_EQ(c.w2, widths[2]) << c.name;
    // The result is the width handed out, not the width offered: 84 when 85 was available, because
    // the odd pixel of the surplus is dropped.
    EXPECT_EQ(c.w0 + c.w2, used) << c.name;
  }
  std::vector<std::int32_t> widths(3, 0);
  // With no columns to share the 100 pixels, nothing is handed out, and the surplus must not be
  // divided by the list's size of zero.
  EXPECT_EQ(0, Table::Distribute(100, 0, 0, true, pairs, {}, widths)) << "an empty list";
}

// Cell padding 30 twips = 2 pixels a side: 4 pixels of overhead per column.
TEST_F(TableLayout, WidestWordSetsTheMinimumAndALineTheMaximum) {
  // The cell in the second row spans both columns, so it competes with the single cells above it:
  // each column takes the larger of its own cell's width and its half of the spanning cell's.
  auto table = Read(Grid(2, 2, {CellAt(0, 0, Text({u"one two"})), CellAt(0, 1, Text({u""})),
                                CellAt(1, 0, Text({u"a b c d e f"}), 1, 2)}));
  // Measure is called directly here and relies on run widths, so they are calculated first. The
  // tests that go through Layout make no such call.
  table->CalcRunWidths(dc);
  const auto [low, high] = table->Measure(dc);
  const auto& columns = table->GetLayoutData().columns;
  // "one " is the widest word (4 x 7, +1); the whole line 7 x 7, +1.
  EXPECT_EQ(4 + 29, columns[0].minWidth);
  // The spanning cell's halves, 7 and 39, are smaller than this column's own 29 and 50 and so
  // change nothing here.
  EXPECT_EQ(4 + 50, columns[0].maxWidth);
  // An empty paragraph measures 0, which stays 0; the spanning cell
  // gives each column half its widths: "a " 15 / 2, the line 78 / 2.
  EXPECT_EQ(4 + 15 / 2, columns[1].minWidth);
  EXPECT_EQ(4 + 78 / 2, columns[1].maxWidth);
  // Without cell spacing the table's range is the plain sum of its columns: 33 + 11 = 44 at least
  // and 54 + 43 = 97 at most.
  EXPECT_EQ(columns[0].minWidth + columns[1].minWidth, low);
  EXPECT_EQ(columns[0].maxWidth + columns[1].maxWidth, high);

  CSize minimum;
  CSize maximum;
  // The general paragraph interface must report the same two widths, since that is how a table
  // nested in a cell gets measured.
  table->MeasureMinMax(dc, minimum, maximum);
  EXPECT_EQ(low, minimum.cx);
  EXPECT_EQ(high, maximum.cx);
}

TEST_F(TableLayout, ParagraphMeasureIsCachedUntilRunWidthsChange) {
  auto table = Read(Grid(1, 1, {CellAt(0, 0, Text({u"alpha beta"}))}));
  CPara& para = *table->GetRows()[0].cells[0].content->GetAt(0);
  para.CalcRunWidths(dc);
  CSize minimum;
  CSize maximum;
  para.MeasureMinMax(dc, minimum, maximum);
  // Six characters including the space, and no extra pixel: the +1 seen in the column widths is
  // not part of the paragraph's own measure.
  EXPECT_EQ(6 * 7, minimum.cx) << "\"alpha \"";
  EXPECT_EQ(10 * 7, maximum.cx);
  EXPECT_GT(minimum.cy, maximum.cy) << "two lines when narrow, one when wide";
  // The count includes the paragraph's end run, hence the - 1. Measuring at the narrow width
  // breaks the text into two lines and splits its run, which must be undone before the paragraph
  // is used again.
  EXPECT_EQ(1u, para.GetRunCount() - 1) << "the split runs are joined again";
  // Plants a value that measuring this text could not produce, so getting it back proves that the
  // stored result was used.
  para.m_nMeasuredMax = 12345;
  para.MeasureMinMax(dc, minimum, maximum);
  EXPECT_EQ(12345, maximum.cx) << "cached";
  // Calculating run widths is what drops the stored measure; without this call the planted 12345
  // would be returned again.
  para.CalcRunWidths(dc);
  para.MeasureMinMax(dc, minimum, maximum);
  EXPECT_EQ(10 * 7, maximum.cx) << "measured again";
}

// One table width setting and its expected result. The width is a percentage under flag 0x100 and
// twips under 0x200; the available width, table width and offset are in pixels.
struct WidthCase {
  const char* name;
  std::uint32_t flags;
  std::uint16_t width;
  std::int32_t available;
  std::int32_t tableWidth;
  std::int32_t offsetX;
};

// Two automatic columns of "abc" (min = max = 4 + 22 = 26 each).
TEST_F(TableLayout, TableWidthAndPlacement) {
  // Placed right, the offset is the whole remainder, 300 - 52 = 248, and centred it is half of
  // that, 124. At 50 percent the table is 150 wide: the 98 pixels over the maximums go 49 to each
  // column, and centring leaves 75 on the left.
  const WidthCase cases[] = {
      {"percent 5 is not a width", 0x100, 5, 300, 52, 0},
      {"percent 150 is not a width", 0x100, 150, 300, 52, 0},
      {"fits: not stretched, placed left", 0x4, 0, 300, 52, 0},
      {"fits: placed right", 0x8, 0, 300, 52, 248},
      {"fits: centred", 0x10, 0, 300, 52, 124},
      {"percent 50 stretches", 0x100 | 0x10, 50, 300, 150, 75},
      // 2 pixels over the maximums, shared: 1 each.
      {"twips width stretches", 0x200, 54 * 15, 300, 54, 0},
      // 3 over: 1 each, the remainder lost.
      {"twips width loses the remainder", 0x200, 55 * 15, 300, 54, 0},
  };
  for (const WidthCase& c : cases) {
    HtmlTableRecord grid = Grid(1, 2, {CellAt(0, 0, Text({u"abc"})), CellAt(0, 1, Text({u"abc"}))});
    grid.flags = c.flags;
    grid.width = c.width;
    auto table = Read(grid);
    ASSERT_TRUE(table->Layout(dc, c.available)) << c.name;
    EXPECT_EQ(c.tableWidth, table->m_nLayoutWidth) << c.name;
    EXPECT_EQ(c.offsetX, table->GetLayoutData().offsetX) << c.name;
    // The minimum width stays 0 as long as the table fits the space it was given.
    EXPECT_EQ(0, table->m_nMinWidth) << c.name << ": no overflow";
    const Table::Cell& second = table->GetRows()[0].cells[1];
    // Cell boxes already include the table's offset, so code that uses boxX must not add it a
    // second time.
    EXPECT_EQ(c.offsetX + table->GetRows()[0].cells[0].boxWidth, second.boxX) << c.name;
  }
}

// The columns need 54 and 33 pixels, 87 together, but only 20 are offered. Layout still succeeds
// and lets the table run over rather than squeezing a word.
TEST_F(TableLayout, BelowTheMinimumEveryColumnGetsItsMinimum) {
  auto table = Read(Grid(1, 2, {CellAt(0, 0, Text({u"abcdef ab"})), CellAt(0, 1, Text({u"abcd"}))}));
  ASSERT_TRUE(table->Layout(dc, 20));
  const auto& cells = table->GetRows()[0].cells;
  EXPECT_EQ(4 + 7 * 7 + 1, cells[0].boxWidth) << "\"abcdef \"";
  EXPECT_EQ(4 + 4 * 7 + 1, cells[1].boxWidth);
  EXPECT_EQ(cells[0].boxWidth + cells[1].boxWidth, table->m_nLayoutWidth);
  EXPECT_EQ(table->m_nLayoutWidth, table->m_nMinWidth) << "the overflow";
  // The first cell has 50 pixels for its content, while the whole text needs 9 x 7 = 63, so "ab"
  // moves to a second line.
  EXPECT_EQ(2, cells[0].content->GetAt(0)->GetLines().GetCount()) << "laid out at its minimum";
}

TEST_F(TableLayout, SeparateBordersSpaceTheCells) {
  HtmlTableRecord grid = Grid(1, 2, {CellAt(0, 0, Text({u"abc"})), CellAt(0, 1, Text({u"abc"}))});
  // Flag 0x2 makes the spacing count, and 0x4 keeps the table at the left, so the first box starts
  // exactly one gap in.
  grid.flags = 0x2 | 0x4;
  grid.spacingH = 45;  // 3 pixels
  grid.spacingV = 30;  // 2 pixels
  auto table = Read(grid);
  ASSERT_TRUE(table->Layout(dc, 300));
  const auto& cells = table->GetRows()[0].cells;
  EXPECT_EQ(3, cells[0].boxX);
  EXPECT_EQ(2, cells[0].boxY);
  EXPECT_EQ(3 + 26 + 3, cells[1].boxX);
  // Two columns have three gaps, one on each outer side and one between them: 9 + 52 = 61. In the
  // same way a single row has a gap above and a gap below.
  EXPECT_EQ(3 * 3 + 2 * 26, table->m_nLayoutWidth);
  EXPECT_EQ(2 * 2 + table->GetRows()[0].height, table->m_nLayoutHeight);
}

TEST_F(TableLayout, RowSpanRaisesEachRowByHalfTheShortfall) {
  // The left cell spans two rows and holds five lines; the right cells one.
  HtmlTableRecord grid = Grid(2, 2, {CellAt(0, 0, Text({u"a", u"b", u"c", u"d", u"e"}), 2, 1),
                                   CellAt(0, 1, Text({u"x"})), CellAt(1, 1, Text({u"y"}))});
  auto table = Read(grid);
  ASSERT_TRUE(table->Layout(dc, 300));
  const auto& rows = table->GetRows();
  const Table::Cell& tall = rows[0].cells[0];
  const std::int32_t single = rows[0].cells[1].neededHeight;
  // What the tall cell still lacks once its two rows have the height their single-row cells need.
  const std::int32_t shortfall = tall.neededHeight - 2 * single;
  ASSERT_GT(shortfall, 0);
  // The share per row is rounded up by adding the span before dividing. A shortfall of 32 gives
  // (32 + 2) / 2 = 17 to each row, so the rows together end 2 pixels higher than the cell needs,
  // and the content is not cut off.
  EXPECT_EQ(single + (shortfall + 2) / 2, rows[0].height);
  EXPECT_EQ(single + (shortfall + 2) / 2, rows[1].height);
  EXPECT_EQ(rows[0].height + rows[1].height, tall.boxHeight);
  // Cells are indexed by column, not by order in the record: the second row's only cell of its own
  // is at index 1, because column 0 is covered by the span from above.
  EXPECT_EQ(rows[0].height, rows[1].cells[1].boxY);
  EXPECT_EQ(rows[0].height + rows[1].height, table->m_nLayoutHeight);
}

// The second cell's three lines set the row height, leaving the one-line cell with spare height to
// distribute. Flags 0x1, 0x2 and 0x4 put none, half or all of it above the content.
TEST_F(TableLayout, VerticalAlignmentMovesTheContent) {
  struct Case {
    std::uint32_t flags;
    int share;  // of the spare height, in halves
  };
  for (const Case c : {Case{0x1, 0}, Case{0x2, 1}, Case{0x4, 2}}) {
    HtmlCellRecord aligned = CellAt(0, 0, Text({u"a"}));
    aligned.flags = c.flags;
    auto table = Read(Grid(1, 2, {aligned, CellAt(0, 1, Text({u"a", u"b", u"c"}))}));
    ASSERT_TRUE(table->Layout(dc, 300));
    const Table::Cell& cell = table->GetRows()[0].cells[0];
    const std::int32_t spare = cell.boxHeight - cell.contentHeight;
    // Keeps the three alignments apart: with a spare height near zero, half of it and all of it
    // could round to the same place.
    ASSERT_GT(spare, 4);
    EXPECT_EQ(cell.boxY + 2 + spare * c.share / 2, cell.contentY) << "flags " << c.flags;
    EXPECT_EQ(cell.boxX + 2, cell.contentX);
  }
}

TEST_F(TableLayout, NestedTableIsMeasuredAndLaidOut) {
  ParaListSpec inner;
  inner.entries.push_back(
      vestamar::test::htmlTableEntry(Grid(1, 2, {CellAt(0, 0, Text({u"abc"})), CellAt(0, 1, Text({u"abc"}))})));
  auto table = Read(Grid(1, 2, {CellAt(0, 0, Text({u"x"})), CellAt(0, 1, inner)}));
  ASSERT_TRUE(table->Layout(dc, 300));
  const Table::Cell& outer = table->GetRows()[0].cells[1];
  // A nested table is an ordinary paragraph of the cell's list, so it is reached by position and
  // then cast.
  auto* nested = dynamic_cast<Table*>(outer.content->GetAt(0));
  ASSERT_NE(nullptr, nested);
  EXPECT_EQ(52, nested->m_nLayoutWidth);
  EXPECT_EQ(4 + 52 + 1, outer.boxWidth) << "the nested table's width, +1, and the padding";
  // The row is as high as the nested table plus 2 pixels of padding above and below; the one-line
  // cell beside it does not raise it further.
  EXPECT_EQ(nested->m_nLayoutHeight + 4, table->GetRows()[0].height);
}

// One row of three cells, 3 pixels apart: "ab cd" [0, 6), "ef" [6, 9),
// "gh ij" [9, 15); the table's end is 15.
struct TablePositions : TableLayout {
  // Returns void because the ASSERT macros leave the function with a bare return. Calling it again
  // replaces the table, which ends the life of cells and paragraphs taken from the earlier one.
  void Build(std::int16_t style = 0, std::vector<std::u16string> texts = {u"ab cd", u"ef", u"gh ij"}) {
    HtmlTableRecord grid = Grid(1, static_cast<std::uint16_t>(texts.size()), {});
    for (std::size_t i = 0; i < texts.size(); ++i) grid.cells.push_back(CellAt(0, static_cast<std::int16_t>(i), Text({texts[i]})));
    grid.flags = 0x2 | 0x4;
    grid.spacingH = 45;
    grid.spacingV = 45;
    grid.header.style = style;
    table = Read(grid);
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(table->Layout(dc, 400));
    // Brings the table's length and the cells' text offsets up to date, which the lookups by
    // position depend on.
    table->RecalcLengths();
  }
  // The reference is good only until the next Build.
  Table::Cell& CellNo(std::size_t i) { return table->GetRows()[0].cells[i]; }

  std::unique_ptr<Table> table;
};

TEST_F(TablePositions, CellFromPosition) {
  Build();
  // 6 + 3 + 6 positions in the cells and one for the table's end.
  ASSERT_EQ(16, table->m_nLength);
  const struct {
    std::int32_t position;
    int cell;  // -1: none
    std::int32_t start;
  } cases[] = {{0, 0, 0}, {5, 0, 0}, {6, 1, 6}, {8, 1, 6}, {9, 2, 9}, {14, 2, 9}, {15, -1, 0}, {40, -1, 0}};
  // The last position of a cell, such as 5 or 8, still belongs to that cell, and the next one
  // opens its neighbour. The table's end at 15 and anything beyond it belong to no cell.
  for (const auto& c : cases) {
    const Table::CellPlace place = table->CellFromPosition(c.position);
    if (c.cell < 0) {
      EXPECT_EQ(nullptr, place.cell) << c.position;
      continue;
    }
    EXPECT_EQ(&CellNo(static_cast<std::size_t>(c.cell)), place.cell) << c.position;
    EXPECT_EQ(c.start, place.start) << c.position;
    EXPECT_EQ(c.start, place.cell->textOffset) << c.position;
  }
  EXPECT_EQ((CPoint{0, 0}), table->PointFromPosition(dc, 15, nullptr, false)) << "the end lies in no cell";
  const CPoint second = table->PointFromPosition(dc, 6, nullptr, false);
  EXPECT_EQ(CellNo(1).contentX, second.x);
  EXPECT_EQ(CellNo(1).contentY, second.y);
}

TEST_F(TablePositions, PointsBetweenAndAboveCells) {
  for (const std::int16_t style : {0, 1}) {
    Build(style);
    const Table::Cell& left = CellNo(0);
    const Table::Cell& right = CellNo(1);
    // The gap is 3 pixels wide, so one pixel past the left box lies between the two cells.
    const CPoint gap{left.boxX + left.boxWidth + 1, left.boxY + 2};
    ASSERT_LT(gap.x, right.boxX);
    // The paragraph's style decides who owns the gap: the right neighbour under style 0, the left
    // one under style 1.
    EXPECT_EQ(style == 0 ? &right : &left, table->CellAtPoint(gap)) << "style " << style;
    // At height 0 the point is in the spacing above the row, and x is ignored there: the first
    // cell answers although x lies over the second.
    EXPECT_EQ(&left, table->CellAtPoint(CPoint{right.boxX + 1, 0})) << "above the row: its first cell";
    EXPECT_EQ(nullptr, table->CellAtPoint(CPoint{0, left.boxY + left.boxHeight + 2})) << "below every row";
  }
}

TEST_F(TablePositions, TopPaddingAnswersTheCellsFirstPosition) {
  Build();
  const Table::Cell& cell = CellNo(2);
  // One pixel below the box's top is still padding, so the answer is the cell's start, even though
  // 20 pixels across would be the third character of a line.
  EXPECT_EQ(9, table->PositionFromPoint(dc, cell.contentX + 20, cell.boxY + 1, nullptr));
  // One pixel into the fourth character of "gh ij", which is position 3 within the cell.
  const std::int32_t inside = table->PositionFromPoint(dc, cell.contentX + 3 * 7 + 1, cell.contentY + 3, nullptr);
  EXPECT_EQ(9 + 3, inside) << "on \"i\"";
  EXPECT_EQ(-1, table->PositionFromPoint(dc, 0, cell.boxY + cell.boxHeight + 5, nullptr));
}

TEST_F(TablePositions, WordSteps) {
  // The empty cell still takes one position for its paragraph's end: the cells cover [0, 6), [6,
  // 9), [9, 10) and [10, 16), with the table's end at 16.
  Build(0, {u"ab cd", u"ef", u"", u"gh ij"});
  std::int32_t start = 0;
  std::int32_t end = 0;
  table->GetWordAt(5, start, end, false);
  EXPECT_TRUE(start == -1 || end <= 6) << "the cell's last position stays in it: " << start << "-" << end;
  table->GetWordAt(7, start, end, false);
  EXPECT_EQ(6, start);
  EXPECT_EQ(8, end);

  table->GetNextWord(4, start, end, nullptr);
  EXPECT_EQ(6, start) << "one cell on";
  EXPECT_EQ(8, end);
  // The search looks one cell further and no more. From "ef" that is the empty cell, so the answer
  // is -1 rather than a word from the cell after it.
  table->GetNextWord(7, start, end, nullptr);
  EXPECT_EQ(-1, start) << "the empty cell ends the search before \"gh\"";

  std::int32_t previous = 0;
  // The length, 17, is one past the table's end. This search accepts it and starts from the last
  // cell.
  table->GetStartOfPrevWord(table->m_nLength, previous);
  EXPECT_EQ(10 + 3, previous) << "\"ij\", not one position late";
  table->GetStartOfPrevWord(12, previous);
  EXPECT_EQ(10, previous) << "\"gh\"";
  table->GetStartOfPrevWord(6, previous);
  EXPECT_EQ(3, previous) << "from a cell's start into the cell before";
}

TEST_F(TablePositions, LineBoundariesStayInTheCell) {
  Build();
  // Each cell here holds one line, so its line starts at the cell's first position, 9, and not at
  // the start of the row.
  EXPECT_EQ(9, table->LineStart(12, nullptr));
  const std::int32_t lineEnd = table->LineEnd(10, nullptr);
  EXPECT_GT(lineEnd, 10);
  EXPECT_LE(lineEnd, 15);
  EXPECT_EQ(0, table->LineEnd(15, nullptr)) << "the end position is in no paragraph";
}

TEST_F(TablePositions, FindRunInTheSecondCell) {
  Build();
  CPara* para = CellNo(1).content->GetAt(0);
  EXPECT_EQ(6, table->FindRun(para->GetRun(0)));
  // The second run is the paragraph's end, which follows the two characters of "ef".
  EXPECT_EQ(6 + 2, table->FindRun(para->GetRun(1))) << "its end";
  FixedRun stray(1, 1, 1);
  EXPECT_EQ(-1, table->FindRun(&stray));
}

// Records the hooks as letters: T table, R row, C cell, L list, P
// paragraph with its range and offset.
struct HookTrace : HvrUtil::CFromStartToEndFunctor {
  bool BeginHtmlTable(CHtmlTablePara*, std::int32_t a, std::int32_t b, std::int32_t) override {
    return Note("T" + std::to_string(a) + "-" + std::to_string(b));
  }
  bool EndHtmlTable(CHtmlTablePara*) override { return Note("t"); }
  bool BeginHtmlRow(CObject*) override { return Note("R"); }
  bool EndHtmlRow(CObject*) override { return Note("r"); }
  bool BeginHtmlCell(CObject*) override { return Note("C"); }
  bool EndHtmlCell(CObject*) override { return Note("c"); }
  bool BeginPara(CPara*, std::int32_t a, std::int32_t b, std::int32_t offset) override {
    return Note("P" + std::to_string(a) + "-" + std::to_string(b) + "@" + std::to_string(offset));
  }
  // The hook is noted before the comparison, so the one that stops the walk is still in the trace.
  // An empty stopAt matches no hook.
  bool Note(const std::string& hook) {
    trace += hook + " ";
    return hook != stopAt;
  }
  std::string trace;
  std::string stopAt;
};

TEST_F(TablePositions, WalkRangeOverPartOfARow) {
  Build();
  HookTrace walk;
  // The ends are given in reverse and the walk puts them in order.
  EXPECT_TRUE(table->WalkRange(7, 4, walk, 100));
  // Paragraph ranges count from the paragraph's start, and the offset is where that start falls:
  // 100 for the first cell, 100 + 6 for the second. The third cell is outside the range yet still
  // gets its cell hooks, only without a paragraph.
  EXPECT_EQ("T4-7 R C P4-6@100 c C P0-1@106 c C c r t ", walk.trace);
  HookTrace stopped;
  stopped.stopAt = "c";
  EXPECT_FALSE(table->WalkRange(0, 15, stopped, 0));
  // Stopping ends the walk at once, so the closing hooks for the row and the table are not called.
  // A hook that holds state between begin and end cannot count on the end.
  EXPECT_EQ("T0-15 R C P0-6@0 c ", stopped.trace);
  HookTrace empty;
  // An empty range counts as a completed walk, although no hook is called.
  EXPECT_TRUE(table->WalkRange(3, 3, empty, 0));
  EXPECT_EQ("", empty.trace);
}

TEST_F(TablePositions, IndexPositionsPassDisplayOnlyRuns) {
  Build();
  // Two display-only positions at the start of the first cell.
  CPara* first = CellNo(0).content->GetAt(0);
  // The -1 puts the run in front of the text; it takes 2 positions that the index does not count.
  first->AddRun(-1, std::make_unique<FixedRun>(2, 14, 12, CRun::kNotIndexed), true);
  const std::int32_t indexBefore = table->m_nIndexLength;
  table->RecalcLengths();
  EXPECT_EQ(18, table->m_nLength);
  EXPECT_EQ(indexBefore, table->m_nIndexLength) << "RecalcLengths leaves the index length";
  const struct {
    // An index position maps to the raw position of the same character: index 0 is "a", which now
    // stands at raw 2. The shift of two then carries on through the later cells.
    std::int32_t index, raw;
  } pairs[] = {{0, 2}, {3, 5}, {6, 8}, {8, 10}, {9, 11}, {14, 16}};
  for (const auto& p : pairs) {
    EXPECT_EQ(p.raw, table->IndexToNonIndex(p.index, false)) << p.index;
    EXPECT_EQ(p.index, table->NonIndexToIndex(p.raw)) << p.raw;
  }
  // The cells hold 15 index positions, 0 to 14, so 15 falls on the table's end, raw 17.
  EXPECT_EQ(17, table->IndexToNonIndex(15, false)) << "past the contents";

  // Taking the display-only runs out moves the raw length only.
  table->GetRows()[0].textLength = 0;
  ExpandRequest request;
  request.options = ExpandRequest::kRemoveInline;
  table->Expand(request);
  EXPECT_EQ(16, table->m_nLength);
  EXPECT_EQ(indexBefore, table->m_nIndexLength);
  // The row counts its cells only, 6 + 3 + 6; the table's end is not part of a row.
  EXPECT_EQ(15, table->GetRows()[0].textLength);
  EXPECT_EQ(9, table->NonIndexToIndex(9));
}

TEST_F(TableLayout, TableWithoutRows) {
  auto table = Read(Grid(0, 0, {}));
  EXPECT_EQ(0, table->IndexToNonIndex(5, false));
  EXPECT_EQ(0, table->NonIndexToIndex(5));
  // A wrong length is planted so that recalculating has something to correct; with no cells, only
  // the table's own end remains.
  table->m_nLength = 40;
  table->RecalcLengths();
  EXPECT_EQ(1, table->m_nLength);
  ASSERT_TRUE(table->Layout(dc, 300));
  EXPECT_EQ(nullptr, table->CellAtPoint(CPoint{1, 1}));
  EXPECT_EQ(-1, table->PositionFromPoint(dc, 1, 1, nullptr));
}

TEST_F(TableLayout, NestedTableIsHitTested) {
  ParaListSpec inner;
  inner.entries.push_back(
      vestamar::test::htmlTableEntry(Grid(1, 2, {CellAt(0, 0, Text({u"abc"})), CellAt(0, 1, Text({u"def"}))})));
  auto table = Read(Grid(1, 2, {CellAt(0, 0, Text({u"x"})), CellAt(0, 1, inner)}));
  ASSERT_TRUE(table->Layout(dc, 300));
  table->RecalcLengths();
  const Table::Cell& outer = table->GetRows()[0].cells[1];
  auto* nested = dynamic_cast<Table*>(outer.content->GetAt(0));
  ASSERT_NE(nullptr, nested);
  // The nested table's length feeds the outer table's offsets and length, so the inner one is
  // recalculated first and the outer one after it.
  nested->RecalcLengths();
  table->RecalcLengths();
  const Table::Cell& deep = nested->GetRows()[0].cells[1];
  // "x" and its end, then "abc" and its end, then "def".
  const std::int32_t at = table->PositionFromPoint(dc, outer.contentX + deep.contentX + 7 + 1,
                                                   outer.contentY + deep.contentY + 3, nullptr);
  EXPECT_EQ(2 + 4 + 1, at) << "on \"e\"";
  const CPoint point = table->PointFromPosition(dc, 2 + 4 + 1, nullptr, false);
  // Going back gives the character's left edge, without the extra pixel used to hit it.
  EXPECT_EQ(outer.contentX + deep.contentX + 7, point.x);
}


// A paragraph of one text run with the run flags and link.
vestamar::test::ParagraphSpec RunParagraph(const std::u16string& text, std::uint16_t flags, const std::string& link) {
  vestamar::test::ByteWriter w;
  vestamar::test::TextRunSpec spec;
  spec.text = text;
  spec.header.flags = flags;
  spec.header.link = link;
  vestamar::test::writeTextRun(w, spec);
  vestamar::test::ParagraphSpec para;
  para.runs.push_back(w.take());
  para.length = static_cast<std::uint16_t>(text.size() + 1);
  return para;
}

// A list holding one table, as a cell's content.
ParaListSpec Nested(const HtmlTableRecord& table) { return html_table_testing::ListHolding(table); }

// The stored header's mark is not what the table answers by: measuring
// gathers it from the cells' paragraphs, nested tables included.
TEST_F(TableLayout, TheHasLinksMarkComesFromTheCells) {
  const ParaListSpec linked = layout_testing::ListOf({RunParagraph(u"apple", CRun::kLink, ">[1")});
  const ParaListSpec hotSpot = layout_testing::ListOf({RunParagraph(u"spot", CRun::kOwnHotSpots, "")});
  struct Case {
    const char* name;
    HtmlTableRecord grid;
    std::uint16_t stored;
    bool stack;  // an interlinear stack is added to the first cell's paragraph
    std::uint8_t marked;
  };
  // Three kinds of run set the mark: a linked one, one with hot spots of its own and an
  // interlinear stack. The last two cases hold none of these and differ only in the stored value.
  const Case cases[] = {
      {"a linked run in the second cell", Grid(1, 2, {CellAt(0, 0, Text({u"plain"})), CellAt(0, 1, linked)}), 0,
       false, 1},
      {"a hot-spot run", Grid(2, 1, {CellAt(0, 0, Text({u"plain"})), CellAt(1, 0, hotSpot)}), 0, false, 1},
      {"an interlinear stack", Grid(1, 1, {CellAt(0, 0, Text({u"plain"}))}), 0, true, 1},
      {"a link two tables down",
       Grid(1, 2,
            {CellAt(0, 0, Text({u"x"})),
             CellAt(0, 1, Nested(Grid(1, 1, {CellAt(0, 0, Nested(Grid(1, 1, {CellAt(0, 0, linked)})))})))}),
       0, false, 1},
      {"plain cells only", Grid(1, 2, {CellAt(0, 0, Text({u"a b"})), CellAt(0, 1, Text({u"c"}))}), 0, false, 0},
      {"plain cells clear a stored mark", Grid(1, 2, {CellAt(0, 0, Text({u"a b"})), CellAt(0, 1, Text({u"c"}))}), 1,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HtmlTableRecord grid = c.grid;
    grid.header.spare = c.stored;
    auto table = Read(grid);
    ASSERT_NE(nullptr, table);
    // Shows that the stored value really is loaded, so in the last case the mark goes from 1 to 0
    // rather than having been 0 throughout.
    ASSERT_EQ(c.stored, table->m_bHasLinks) << "the stored mark is read";
    if (c.stack) {
      // Added to the table after reading and before the run widths are calculated, since that
      // calculation is what gathers the mark.
      table->GetRows()[0].cells[0].content->GetAt(0)->AddRun(
          -1, std::make_unique<CInterlinearRun>(nullptr, CInterlinearRun::kSegmentType), true);
    }
    table->CalcRunWidths(dc);
    EXPECT_EQ(c.marked, table->m_bHasLinks);
  }
}

// The end position, steps out of a cell's last position and into a cell
// from its first, and index positions past a cell with display-only runs.
TEST_F(TablePositions, EdgeCasesOfTheWalks) {
  Build();
  // 77 is not an answer to any of these calls, so finding it later would mean the outputs were
  // left untouched.
  std::int32_t start = 77;
  std::int32_t end = 77;
  // The table's end (15) lies in no cell: every answer says so.
  table->GetWordAt(15, start, end, false);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(start, end)) << "word at the end";
  table->GetNextWord(15, start, end, nullptr);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(start, end)) << "next word from the end";
  table->GetPrevWord(15, start, end);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(start, end)) << "previous word from the end";
  start = end = 77;
  table->ParseWordBreakSimple(15, start, end);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(start, end)) << "simple break at the end";
  table->GetStartOfNextWord(15, start);
  EXPECT_EQ(-1, start);
  EXPECT_EQ(-1, table->GetStartOfNextWordSimple(15));
  // Unlike the word searches, the line calls answer 0 and not -1 when the position is in no cell.
  EXPECT_EQ(0, table->LineStart(15, nullptr));

  // From the last position of the first cell (5, its paragraph's end) into
  // the next cell, whose word starts at its first position.
  table->GetNextWord(5, start, end, nullptr);
  EXPECT_EQ(std::make_pair(6, 8), std::make_pair(start, end));
  table->GetStartOfNextWord(5, start);
  EXPECT_EQ(6, start);
  EXPECT_EQ(6, table->GetStartOfNextWordSimple(5));
  table->GetWordAt(6, start, end, false);
  EXPECT_EQ(std::make_pair(6, 8), std::make_pair(start, end)) << "the word at a cell's first position";

  // Back from the second cell's first position: "cd" of the first cell.
  EXPECT_EQ(3, table->GetStartOfPrevWordSimple(6));
  // Position 14 is the last cell's paragraph end, 9 + 5; going back from there gives the start of
  // "ij" at 12.
  EXPECT_EQ(9 + 3, table->GetStartOfPrevWordSimple(14)) << "\"ij\" of the last cell, not one late";
  table->GetPrevWord(13, start, end);
  EXPECT_EQ(std::make_pair(9, 11), std::make_pair(start, end)) << "\"gh\" before \"ij\"";

  // A simple break at a cell's start runs to the cell's first break.
  table->ParseWordBreakSimple(9, start, end);
  // The simple break includes the space after "gh", so it ends at 12 where "ij" starts, while the
  // word searches end "gh" at 11.
  EXPECT_EQ(std::make_pair(9, 12), std::make_pair(start, end));

  // Two display-only positions open the middle cell: raw [6, 11) there,
  // index [6, 9); the last cell's positions move by two in raw terms only.
  CellNo(1).content->GetAt(0)->AddRun(-1, std::make_unique<FixedRun>(2, 14, 12, CRun::kNotIndexed), true);
  table->RecalcLengths();
  ASSERT_EQ(18, table->m_nLength);
  // Index 5 is in the cell before the added run and stays the same; from index 6 on, raw positions
  // are two higher.
  const struct {
    std::int32_t index, raw;
  } pairs[] = {{5, 5}, {6, 8}, {8, 10}, {9, 11}, {14, 16}};
  for (const auto& p : pairs) {
    EXPECT_EQ(p.raw, table->IndexToNonIndex(p.index, false)) << p.index;
    EXPECT_EQ(p.index, table->NonIndexToIndex(p.raw)) << p.raw;
  }
}

// A paragraph that knows one anchor, 3 positions into its 5.
class AnchorPara : public FixedPara {
 public:
  AnchorPara() {
    // Four positions, 28 pixels wide, and the end run make up the 5.
    Box(4, 28);
    End();
  }
  std::int32_t FindAnchor(const char* name) override { return std::string(name) == "here" ? 3 : -1; }
};

// A content list of the anchor paragraph alone.
std::unique_ptr<CParaList> AnchorList() {
  auto list = std::make_unique<CParaList>();
  list->Append(std::make_unique<AnchorPara>());
  return list;
}

TEST_F(TableLayout, FindAnchorInTheCells) {
  // Ordinary paragraphs answer -1 (and say they were asked).
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // "ab" [0, 3), then the second cell.
  const HtmlTableRecord grid = Grid(1, 2, {CellAt(0, 0, Text({u"ab"})), CellAt(0, 1, Text({u"cde"}))});
  auto plain = Read(grid);
  EXPECT_EQ(-1, plain->FindAnchor("here")) << "ordinary paragraphs only";

  auto table = Read(grid);
  // Replacing the content leaves the cell's length and the table's as they were for "cde", so they
  // are recalculated before the search.
  table->GetRows()[0].cells[1].content = AnchorList();
  table->RecalcLengths();
  EXPECT_EQ(3 + 3, table->FindAnchor("here")) << "the second cell's base + 3";
  EXPECT_EQ(-1, table->FindAnchor("elsewhere"));

  // The same inside a table nested in the second cell, after "x" [0, 2) of
  // its own: both bases are added.
  ParaListSpec inner = Nested(Grid(1, 2, {CellAt(0, 0, Text({u"x"})), CellAt(0, 1, Text({u"y"}))}));
  auto outer = Read(Grid(1, 2, {CellAt(0, 0, Text({u"ab"})), CellAt(0, 1, inner)}));
  // Taken from the outer table, which keeps ownership; the pointer is used only while outer
  // exists.
  auto* nested = dynamic_cast<Table*>(outer->GetRows()[0].cells[1].content->GetAt(0));
  ASSERT_NE(nullptr, nested);
  nested->GetRows()[0].cells[1].content = AnchorList();
  // The inner table first, then the outer one, whose length includes it.
  nested->RecalcLengths();
  outer->RecalcLengths();
  EXPECT_EQ(3 + 2 + 3, outer->FindAnchor("here"));

  // Through the list holding a paragraph and then the table.
  CParaList list;
  auto lead = std::make_unique<FixedPara>();
  lead->Box(6, 42);
  lead->End();
  list.Append(std::move(lead));
  // The list takes the table over and the local pointer is empty from here on, so the searches on
  // the table itself have to come before.
  list.Append(std::move(table));
  // The lead paragraph takes 6 + 1 positions, the first cell 3, and the anchor is 3 into its
  // paragraph: 13 in all.
  EXPECT_EQ(7 + 3 + 3, list.FindAnchor("here"));
}

}  // namespace html_table_layout_test

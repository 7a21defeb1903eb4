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
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/html_table_record_writer.h"

namespace html_table_layout_test {

using Table = CHtmlTablePara;
using vestamar::test::HtmlCellRecord;
using vestamar::test::HtmlTableRecord;
using vestamar::test::ParaListSpec;

ParaListSpec Text(const std::vector<std::u16string>& paragraphs) {
  std::vector<vestamar::test::ParagraphSpec> specs;
  for (const std::u16string& text : paragraphs) specs.push_back(layout_testing::TextParagraph({text}));
  return layout_testing::ListOf(specs);
}

HtmlCellRecord CellAt(std::int16_t row, std::int16_t col, ParaListSpec content, std::int16_t rowSpan = 1,
                    std::int16_t colSpan = 1) {
  HtmlCellRecord cell;
  cell.row = row;
  cell.col = col;
  cell.rowSpan = rowSpan;
  cell.colSpan = colSpan;
  cell.content = std::move(content);
  return cell;
}

HtmlTableRecord Grid(std::uint16_t rows, std::uint16_t cols, std::vector<HtmlCellRecord> cells) {
  HtmlTableRecord spec;
  spec.rows = rows;
  spec.cols = cols;
  spec.cells = std::move(cells);
  return spec;
}

struct TableLayout : ::testing::Test {
  TableLayout() { title.formatList = &fixture.formats; }

  std::unique_ptr<Table> Read(const HtmlTableRecord& spec) {
    const auto entry = vestamar::test::htmlTableEntry(spec);
    layout_testing::RunStream data(entry);
    std::unique_ptr<CPara> para = CreatePara(data.file, &fixture.styles, &fixture.formats, &title, nullptr, 0);
    auto* table = dynamic_cast<Table*>(para.get());
    if (table == nullptr) {
      ADD_FAILURE() << "not read as an HTML table";
      return nullptr;
    }
    para.release();
    return std::unique_ptr<Table>(table);
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
  layout_testing::FakeTitle title;
};

TEST(TableDistribute, TheFourCases) {
  // Columns 0 and 2 share; column 1 is not in the list and keeps 0.
  const Table::WidthPairs pairs = {{10, 30}, {99, 99}, {20, 50}};
  const std::vector<std::int32_t> list = {0, 2};
  struct Case {
    const char* name;
    std::int64_t available, sumMin, sumMax;
    bool stretch;
    std::int32_t w0, w2;
  };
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
    std::vector<std::int32_t> widths(3, 0);
    const std::int64_t used = Table::Distribute(c.available, c.sumMin, c.sumMax, c.stretch, pairs, list, widths);
    EXPECT_EQ(c.w0, widths[0]) << c.name;
    EXPECT_EQ(0, widths[1]) << c.name;
    EXPECT_EQ(c.w2, widths[2]) << c.name;
    EXPECT_EQ(c.w0 + c.w2, used) << c.name;
  }
  std::vector<std::int32_t> widths(3, 0);
  EXPECT_EQ(0, Table::Distribute(100, 0, 0, true, pairs, {}, widths)) << "an empty list";
}

// Cell padding 30 twips = 2 pixels a side: 4 pixels of overhead per column.
TEST_F(TableLayout, WidestWordSetsTheMinimumAndALineTheMaximum) {
  auto table = Read(Grid(2, 2, {CellAt(0, 0, Text({u"one two"})), CellAt(0, 1, Text({u""})),
                                CellAt(1, 0, Text({u"a b c d e f"}), 1, 2)}));
  table->CalcRunWidths(dc);
  const auto [low, high] = table->Measure(dc);
  const auto& columns = table->GetLayoutData().columns;
  // "one " is the widest word (4 x 7, +1); the whole line 7 x 7, +1.
  EXPECT_EQ(4 + 29, columns[0].minWidth);
  EXPECT_EQ(4 + 50, columns[0].maxWidth);
  // An empty paragraph measures 0, which stays 0; the spanning cell
  // gives each column half its widths: "a " 15 / 2, the line 78 / 2.
  EXPECT_EQ(4 + 15 / 2, columns[1].minWidth);
  EXPECT_EQ(4 + 78 / 2, columns[1].maxWidth);
  EXPECT_EQ(columns[0].minWidth + columns[1].minWidth, low);
  EXPECT_EQ(columns[0].maxWidth + columns[1].maxWidth, high);

  CSize minimum;
  CSize maximum;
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
  EXPECT_EQ(6 * 7, minimum.cx) << "\"alpha \"";
  EXPECT_EQ(10 * 7, maximum.cx);
  EXPECT_GT(minimum.cy, maximum.cy) << "two lines when narrow, one when wide";
  EXPECT_EQ(1u, para.GetRunCount() - 1) << "the split runs are joined again";
  para.m_nMeasuredMax = 12345;
  para.MeasureMinMax(dc, minimum, maximum);
  EXPECT_EQ(12345, maximum.cx) << "cached";
  para.CalcRunWidths(dc);
  para.MeasureMinMax(dc, minimum, maximum);
  EXPECT_EQ(10 * 7, maximum.cx) << "measured again";
}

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
    HtmlTableRecord spec = Grid(1, 2, {CellAt(0, 0, Text({u"abc"})), CellAt(0, 1, Text({u"abc"}))});
    spec.flags = c.flags;
    spec.width = c.width;
    auto table = Read(spec);
    ASSERT_TRUE(table->Layout(dc, c.available)) << c.name;
    EXPECT_EQ(c.tableWidth, table->m_nLayoutWidth) << c.name;
    EXPECT_EQ(c.offsetX, table->GetLayoutData().offsetX) << c.name;
    EXPECT_EQ(0, table->m_nMinWidth) << c.name << ": no overflow";
    const Table::Cell& second = table->GetRows()[0].cells[1];
    EXPECT_EQ(c.offsetX + table->GetRows()[0].cells[0].boxWidth, second.boxX) << c.name;
  }
}

TEST_F(TableLayout, BelowTheMinimumEveryColumnGetsItsMinimum) {
  auto table = Read(Grid(1, 2, {CellAt(0, 0, Text({u"abcdef ab"})), CellAt(0, 1, Text({u"abcd"}))}));
  ASSERT_TRUE(table->Layout(dc, 20));
  const auto& cells = table->GetRows()[0].cells;
  EXPECT_EQ(4 + 7 * 7 + 1, cells[0].boxWidth) << "\"abcdef \"";
  EXPECT_EQ(4 + 4 * 7 + 1, cells[1].boxWidth);
  EXPECT_EQ(cells[0].boxWidth + cells[1].boxWidth, table->m_nLayoutWidth);
  EXPECT_EQ(table->m_nLayoutWidth, table->m_nMinWidth) << "the overflow";
  EXPECT_EQ(2, cells[0].content->GetAt(0)->GetLines().GetCount()) << "laid out at its minimum";
}

TEST_F(TableLayout, SeparateBordersSpaceTheCells) {
  HtmlTableRecord spec = Grid(1, 2, {CellAt(0, 0, Text({u"abc"})), CellAt(0, 1, Text({u"abc"}))});
  spec.flags = 0x2 | 0x4;
  spec.spacingH = 45;  // 3 pixels
  spec.spacingV = 30;  // 2 pixels
  auto table = Read(spec);
  ASSERT_TRUE(table->Layout(dc, 300));
  const auto& cells = table->GetRows()[0].cells;
  EXPECT_EQ(3, cells[0].boxX);
  EXPECT_EQ(2, cells[0].boxY);
  EXPECT_EQ(3 + 26 + 3, cells[1].boxX);
  EXPECT_EQ(3 * 3 + 2 * 26, table->m_nLayoutWidth);
  EXPECT_EQ(2 * 2 + table->GetRows()[0].height, table->m_nLayoutHeight);
}

TEST_F(TableLayout, RowSpanRaisesEachRowByHalfTheShortfall) {
  // The left cell spans two rows and holds five lines; the right cells one.
  HtmlTableRecord spec = Grid(2, 2, {CellAt(0, 0, Text({u"a", u"b", u"c", u"d", u"e"}), 2, 1),
                                   CellAt(0, 1, Text({u"x"})), CellAt(1, 1, Text({u"y"}))});
  auto table = Read(spec);
  ASSERT_TRUE(table->Layout(dc, 300));
  const auto& rows = table->GetRows();
  const Table::Cell& tall = rows[0].cells[0];
  const std::int32_t single = rows[0].cells[1].neededHeight;
  const std::int32_t shortfall = tall.neededHeight - 2 * single;
  ASSERT_GT(shortfall, 0);
  EXPECT_EQ(single + (shortfall + 2) / 2, rows[0].height);
  EXPECT_EQ(single + (shortfall + 2) / 2, rows[1].height);
  EXPECT_EQ(rows[0].height + rows[1].height, tall.boxHeight);
  EXPECT_EQ(rows[0].height, rows[1].cells[1].boxY);
  EXPECT_EQ(rows[0].height + rows[1].height, table->m_nLayoutHeight);
}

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
  auto* nested = dynamic_cast<Table*>(outer.content->GetAt(0));
  ASSERT_NE(nullptr, nested);
  EXPECT_EQ(52, nested->m_nLayoutWidth);
  EXPECT_EQ(4 + 52 + 1, outer.boxWidth) << "the nested table's width, +1, and the padding";
  EXPECT_EQ(nested->m_nLayoutHeight + 4, table->GetRows()[0].height);
}

}  // namespace html_table_layout_test

// HTML tables drawn on the recording backend (96 dpi): the table's own
// border with separate borders, merged cell borders meeting in corners,
// backgrounds, border styles, the order of wide and narrow borders, and
// inverting a range of the cells' text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "html_table_fixture.h"
#include "layout/winsys/color.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace html_table_draw_test {

using Table = CHtmlTablePara;
using html_table_testing::Border;
using html_table_testing::CellAt;
using html_table_testing::Grid;
using html_table_testing::Text;
using vestamar::test::HtmlTableRecord;

// Lays out small tables on a recording backend and checks the drawing calls it logs, as text,
// against lines built with the platform's own formatting functions. A record passes through
// LaidOut, which reads, zooms, measures and lays out the table, and then mostly through Drawn,
// which empties the log before painting. Some tests call DrawBoxBorders directly with a box of
// their own, so that the numbers don't depend on layout. Expected border widths are twips * dpi *
// zoom / 1440, cut to whole pixels.
constexpr std::uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

// The recording log's line of a border line.
std::string Line(double x1, double y1, double x2, double y2, double width, std::uint32_t colour, bool square,
                 bool dashed = false) {
  // The log is compared as text, so each number has to be formatted just as the backend does it.
  // The tests expect cap 2 for separate borders and cap 0 for merged ones.
  return "line " + platform::formatPoint({x1, y1}) + " " + platform::formatPoint({x2, y2}) + " width " +
         platform::formatNumber(width) + " " + platform::formatColor(ColorFromRGB(colour)) + " cap " +
         (square ? "2" : "0") + (dashed ? " dashed" : "");
}

std::string Fill(const CRect& box, std::uint32_t colour) {
  return "drawRectangle " +
         platform::formatRect(
             {double(box.left), double(box.top), double(box.right - box.left), double(box.bottom - box.top)}) +
         " withBrush " + platform::formatColor(ColorFromRGB(colour));
}

// The log's entries that start with one of the prefixes.
std::vector<std::string> Only(const std::vector<std::string>& calls, std::vector<std::string> prefixes) {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    for (const std::string& prefix : prefixes) {
      // Searching backwards from 0 can match at the start alone, so a prefix further inside a call
      // doesn't count. The break keeps a call that fits two prefixes from being listed twice.
      if (call.rfind(prefix, 0) == 0) {
        kept.push_back(call);
        break;
      }
    }
  }
  return kept;
}

// A cell's box where a table drawn at `origin` puts it.
CRect BoxOf(const Table::Cell& cell, CPoint origin) {
  return CRect{origin.x + cell.boxX, origin.y + cell.boxY, origin.x + cell.boxX + cell.boxWidth,
               origin.y + cell.boxY + cell.boxHeight};
}

struct HtmlTableDrawing : ::testing::Test {
  std::unique_ptr<Table> LaidOut(const HtmlTableRecord& record, std::int32_t zoom = 100) {
    auto table = html_table_testing::ReadTable(record, fixture);
    // ASSERT can't be used in a function that returns a value, so null goes back and the tests
    // assert on it.
    if (table == nullptr) return nullptr;
    // Zoom, measuring and layout run in this order, before a test reads a cell's box or draws. At
    // zoom 300 a 20-twip border is 4 pixels wide, at 100 it is 1.
    table->SetZoom(zoom);
    table->CalcRunWidths(dc);
    table->Layout(dc, 400);
    return table;
  }
  std::vector<std::string> Drawn(Table& table, CPoint origin, std::int32_t skip = 0) {
    view.clearCalls();
    EXPECT_TRUE(table.Draw(dc, origin.x, origin.y, skip, nullptr));
    return view.calls();
  }

  platform::RecordingDevice device;
  // Members are built in this order and destroyed in reverse: the device has to exist before it is
  // installed, and the view before its dc is taken.
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
};

TEST_F(HtmlTableDrawing, SeparateTableBorderLiesInsideTheTable) {
  HtmlTableRecord record = Grid(1, 1, {CellAt(0, 0, Text({}))});
  record.flags = Table::kSeparateBorders;
  for (auto& border : record.borders) border = Border(40, Table::kBorderSolid, kRed);
  auto table = LaidOut(record);
  ASSERT_NE(nullptr, table);
  const double w = table->m_nLayoutWidth;
  const double h = table->m_nLayoutHeight;
  ASSERT_GT(w, 10);
  // 40 twips are 2 pixels; the pen is half a pixel narrower, its middle
  // 0.75 inside the edge.
  for (const std::int32_t skip : {0, 5}) {
    // 2 pixels less half a pixel is a pen of 1.5, and half of that is the 0.75. `skip` moves the
    // whole table up, top and bottom alike: with 5 the top line lies at 20 - 5 + 0.75 = 15.75.
    const double left = 10 + 0.75;
    const double top = 20 - skip + 0.75;
    const double right = 10 + w - 0.75;
    const double bottom = 20 - skip + h - 0.75;
    const std::vector<std::string> expected = {
        Line(left, top, right, top, 1.5, kRed, true), Line(left, top, left, bottom, 1.5, kRed, true),
        Line(left, bottom, right, bottom, 1.5, kRed, true), Line(right, top, right, bottom, 1.5, kRed, true)};
    EXPECT_EQ(expected, Drawn(*table, {10, 20}, skip)) << "skip " << skip;
  }
}

// Merged borders: the left cell's 20-twip double right border beats the
// right cell's solid left one, which is then neither drawn nor its own.
TEST_F(HtmlTableDrawing, MergedBordersAreDrawnOnceAndMeetInTheCorners) {
  auto left = CellAt(0, 0);
  left.borders[Table::kTop] = Border(20, Table::kBorderSolid, kBlue);
  left.borders[Table::kRight] = Border(20, Table::kBorderDouble, kRed);
  auto right = CellAt(0, 1);
  right.borders[Table::kTop] = Border(20, Table::kBorderSolid, kGreen);
  right.borders[Table::kLeft] = Border(20, Table::kBorderSolid, kGreen);
  // Zoom 300: 20 twips are 4 pixels, half a border 2.
  auto table = LaidOut(Grid(1, 2, {left, right}), 300);
  ASSERT_NE(nullptr, table);
  const Table::Cell& a = table->GetRows()[0].cells[0];
  const Table::Cell& b = table->GetRows()[0].cells[1];
  // The losing border is already marked as not drawn before any painting; if both kept the mark,
  // the shared edge would be painted twice.
  ASSERT_EQ(0, b.style.borders[Table::kLeft].drawn);

  const CPoint origin{5, 7};
  const CRect boxA = BoxOf(a, origin);
  const CRect boxB = BoxOf(b, origin);
  const std::vector<std::string> expected = {
      // The left cell draws both the top and the right border: the top
      // reaches half the right border past the corner, the right one half
      // the top border above it.
      Line(boxA.left, boxA.top, boxA.right + 2, boxA.top, 4, kBlue, false),
      Line(boxA.right, boxA.top - 2, boxA.right, boxA.bottom, 4, kRed, false),
      // The right cell's top stops half the shared border short of it.
      Line(boxB.left + 2, boxB.top, boxB.right, boxB.top, 4, kGreen, false),
  };
  EXPECT_EQ(expected, Only(Drawn(*table, origin), {"line "}));
}

TEST_F(HtmlTableDrawing, PositionsWithoutCellsDrawTheTableBorderTheyTook) {
  for (const bool separate : {false, true}) {
    // The grid has two positions and one cell. Merged, both positions take the table's top border,
    // so it comes in two pieces; separate, the table draws it once and the empty position draws
    // nothing.
    HtmlTableRecord record = Grid(1, 2, {CellAt(0, 0)});
    record.borders[Table::kTop] = Border(40, Table::kBorderDashed, kRed);
    if (separate) record.flags = Table::kSeparateBorders;
    auto table = LaidOut(record);
    ASSERT_NE(nullptr, table);
    const std::vector<std::string> lines = Only(Drawn(*table, {0, 0}), {"line "});
    if (separate) {
      ASSERT_EQ(1u, lines.size()) << "the table's own border only";
      continue;
    }
    // Merged: the cell and the empty position each draw their part.
    const CRect empty = BoxOf(table->GetRows()[0].cells[1], {0, 0});
    // This has to be an ASSERT, as the next line reads the second entry, the one drawn for the
    // empty position.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(Line(empty.left, empty.top, empty.right, empty.top, 2, kRed, false, true), lines[1]);
  }
}

// Only 0xFFFFFFFF means no background when drawing; an empty content gets
// its background and borders and nothing else.
TEST_F(HtmlTableDrawing, BackgroundsAndEmptyContents) {
  auto pale = CellAt(0, 0, Text({}));
  // One less than the no-background value. It is painted with its low 24 bits, 0xFFFFFE, although
  // the CSS of a copied cell leaves it out.
  pale.background = 0xFFFFFFFE;
  pale.borders[Table::kBottom] = Border(40, Table::kBorderSolid, kRed);
  auto none = CellAt(0, 1, Text({}));
  none.background = 0xFFFFFFFF;
  auto coloured = CellAt(0, 2, Text({}));
  coloured.background = 0x00123456;
  auto table = LaidOut(Grid(1, 3, {pale, none, coloured}));
  ASSERT_NE(nullptr, table);
  const CRect a = BoxOf(table->GetRows()[0].cells[0], {0, 0});
  const CRect c = BoxOf(table->GetRows()[0].cells[2], {0, 0});
  // Each cell's background comes before its borders, and a cell is finished before the next
  // begins. The unfiltered log is compared, so a text call from an empty content or anything from
  // the middle cell would fail.
  const std::vector<std::string> expected = {
      Fill(a, 0xFFFFFE),
      Line(a.left, a.bottom, a.right, a.bottom, 2, kRed, false),
      Fill(c, 0x123456),
  };
  EXPECT_EQ(expected, Drawn(*table, {0, 0}));

  auto text = CellAt(0, 0, Text({u"word"}));
  auto withText = LaidOut(Grid(1, 1, {text}));
  ASSERT_NE(nullptr, withText);
  EXPECT_FALSE(Only(Drawn(*withText, {0, 0}), {"drawText \"word\""}).empty()) << "a content with text is drawn";
}

TEST_F(HtmlTableDrawing, BorderStylesAsLines) {
  struct Case {
    const char* name;
    std::uint32_t style;
    std::int16_t width;
    bool drawn;
    bool dashed;
  };
  // 60 twips at 96 dpi are exactly 4 pixels. Dotted is drawn with the same dashes as dashed;
  // double and the relief styles fall back to one solid line.
  const Case cases[] = {
      {"double: one solid line", Table::kBorderDouble, 60, true, false},
      {"solid", Table::kBorderSolid, 60, true, false},
      {"dashed", Table::kBorderDashed, 60, true, true},
      {"dotted: dashed", Table::kBorderDotted, 60, true, true},
      {"ridge: solid", Table::kBorderRidge, 60, true, false},
      {"outset: solid", Table::kBorderOutset, 60, true, false},
      {"groove: solid", Table::kBorderGroove, 60, true, false},
      {"inset: solid", Table::kBorderInset, 60, true, false},
      {"hidden: nothing", Table::kBorderHidden, 60, false, false},
      {"none: nothing", Table::kBorderNone, 60, false, false},
      {"no width: nothing", Table::kBorderSolid, 0, false, false},
  };
  for (const bool separate : {false, true}) {
    HtmlTableRecord record = Grid(1, 1, {CellAt(0, 0, Text({}))});
    if (separate) record.flags = Table::kSeparateBorders;
    auto table = LaidOut(record);
    ASSERT_NE(nullptr, table);
    const CRect box{10, 20, 110, 70};
    for (const Case& c : cases) {
      Table::Borders borders;
      borders[Table::kTop] = Table::Border{1, 0, c.width, c.style, kRed};
      view.clearCalls();
      table->DrawBoxBorders(dc, box, borders);
      // Separate: the pen is 4 - 0.5 = 3.5 and its middle 1.75 inside the box, so x runs from
      // 11.75 to 108.25 at y 21.75. Merged: the full 4 pixels are centred on the edge at y 20,
      // half of them outside the box.
      const std::vector<std::string> expected =
          !c.drawn   ? std::vector<std::string>{}
          : separate ? std::vector<std::string>{Line(11.75, 21.75, 108.25, 21.75, 3.5, kRed, true, c.dashed)}
                     : std::vector<std::string>{Line(10, 20, 110, 20, 4, kRed, false, c.dashed)};
      EXPECT_EQ(expected, view.calls()) << c.name << (separate ? ", separate" : ", merged");
    }
  }
}

TEST_F(HtmlTableDrawing, WiderBordersAreDrawnOverNarrowerOnes) {
  auto table = LaidOut(Grid(1, 1, {CellAt(0, 0, Text({}))}));
  ASSERT_NE(nullptr, table);
  Table::Borders borders;
  // The colours 1 to 4 serve as labels of the sides. Widths 20, 60, 40, 20 give the order top,
  // right, bottom, left; painted last, the 60-twip left border covers the ends of the narrower
  // ones it meets.
  borders[Table::kTop] = Table::Border{1, 0, 20, Table::kBorderSolid, 0x000001};
  borders[Table::kLeft] = Table::Border{1, 0, 60, Table::kBorderSolid, 0x000002};
  borders[Table::kBottom] = Table::Border{1, 0, 40, Table::kBorderSolid, 0x000003};
  borders[Table::kRight] = Table::Border{1, 0, 20, Table::kBorderSolid, 0x000004};
  view.clearCalls();
  table->DrawBoxBorders(dc, CRect{0, 0, 50, 50}, borders);
  const std::vector<std::string> lines = view.calls();
  ASSERT_EQ(4u, lines.size());
  // Equal widths keep the order top, left, bottom, right.
  const std::uint32_t order[] = {0x000001, 0x000004, 0x000003, 0x000002};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(std::string::npos, lines[i].find(platform::formatColor(ColorFromRGB(order[i])))) << i << ": " << lines[i];
  }
}

// Each side of one box alone, at 96 dpi vertically and 192 horizontally:
// top and bottom take the vertical resolution, left and right the
// horizontal one.
TEST_F(HtmlTableDrawing, EachSideOfABoxAlone) {
  struct Case {
    Table::Side side;
    bool separate;
    std::string line;
  };
  // 40 twips: 2 pixels vertically, 5 horizontally.
  const Case cases[] = {
      {Table::kTop, false, Line(10, 20, 110, 20, 2, kRed, false)},
      {Table::kLeft, false, Line(10, 20, 10, 70, 5, kRed, false)},
      {Table::kBottom, false, Line(10, 70, 110, 70, 2, kRed, false)},
      {Table::kRight, false, Line(110, 20, 110, 70, 5, kRed, false)},
      {Table::kTop, true, Line(10.75, 20.75, 109.25, 20.75, 1.5, kRed, true)},
      {Table::kLeft, true, Line(12.25, 22.25, 12.25, 67.75, 4.5, kRed, true)},
      {Table::kBottom, true, Line(10.75, 69.25, 109.25, 69.25, 1.5, kRed, true)},
      {Table::kRight, true, Line(107.75, 22.25, 107.75, 67.75, 4.5, kRed, true)},
  };
  const CRect box{10, 20, 110, 70};
  for (const bool separate : {false, true}) {
    HtmlTableRecord record = Grid(1, 1, {CellAt(0, 0, Text({}))});
    if (separate) record.flags = Table::kSeparateBorders;
    auto table = LaidOut(record);
    ASSERT_NE(nullptr, table);
    // Changed after the layout, so it affects the border calls below and not the layout already
    // done.
    table->m_nDpiX = 192;
    for (const Case& c : cases) {
      if (c.separate != separate) continue;
      const Table::Border border{1, 0, 40, Table::kBorderSolid, kRed};
      Table::Borders borders;
      borders[c.side] = border;
      view.clearCalls();
      table->DrawBoxBorders(dc, box, borders);
      EXPECT_EQ(std::vector<std::string>{c.line}, view.calls()) << "box, side " << c.side << ", separate " << separate;
      // Drawing one separate border by itself must yield the same line as the way through the
      // whole box; merged tables skip this check.
      if (!separate) continue;
      view.clearCalls();
      table->DrawSeparateBorder(dc, box, border, c.side);
      EXPECT_EQ(std::vector<std::string>{c.line}, view.calls()) << "one border, side " << c.side;
    }
  }
}

// A table in a cell of a table in a list: each draws where its parent put
// it, and no drawing record is left behind.
TEST_F(HtmlTableDrawing, NestedTablesDrawInsideTheirCells) {
  auto innerCell = CellAt(0, 0, Text({u"in"}));
  innerCell.borders[Table::kTop] = Border(40, Table::kBorderSolid, kRed);
  const HtmlTableRecord inner = Grid(1, 1, {innerCell});
  vestamar::test::ByteWriter w;
  // Written from the inside out: the inner table goes into a list, that list is the outer cell's
  // content, and the outer table goes into the list read below.
  const HtmlTableRecord outerRecord = Grid(1, 1, {CellAt(0, 0, html_table_testing::ListHolding(inner))});
  vestamar::test::writeParaList(w, html_table_testing::ListHolding(outerRecord));
  layout_testing::RunStream data(w.take());
  CParaList list(data.file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
  list.CalcRunWidths(dc);
  list.Layout(dc, 400, 0);
  auto* outer = dynamic_cast<Table*>(list.GetAt(0));
  ASSERT_NE(nullptr, outer);
  const Table::Cell& outerCell = outer->GetRows()[0].cells[0];
  auto* innerTable = dynamic_cast<Table*>(outerCell.content->GetAt(0));
  ASSERT_NE(nullptr, innerTable);
  const Table::Cell& cell = innerTable->GetRows()[0].cells[0];

  // The second painting has to match the first, which would fail if something kept from the first
  // one shifted the origin.
  for (int paint = 0; paint < 2; ++paint) {
    view.clearCalls();
    EXPECT_TRUE(list.Draw(dc, 5, 6, nullptr, 0, 0, nullptr));
    // The place is the sum of the offsets on the way in: the list's origin 5, 6, the outer cell's
    // content and the inner cell's box. Both tables are the first entries of their lists and add
    // nothing of their own.
    const double x = 5 + outerCell.contentX + cell.boxX;
    const double y = 6 + outerCell.contentY + cell.boxY;
    EXPECT_EQ(std::vector<std::string>{Line(x, y, x + cell.boxWidth, y, 2, kRed, false)},
              Only(view.calls(), {"line "}));
    EXPECT_EQ(1u, Only(view.calls(), {"drawText \"in\""}).size());
    EXPECT_EQ(nullptr, list.m_pNesting);
    EXPECT_EQ(nullptr, outer->m_pDrawNesting);
    EXPECT_EQ(nullptr, outerCell.content->m_pNesting);
  }
}

// Three cells of "aaa", "bbb", "ccc": 4 positions each with the end.
TEST_F(HtmlTableDrawing, InversionTouchesOnlyTheCellsOfTheRange) {
  auto table =
      LaidOut(Grid(1, 3, {CellAt(0, 0, Text({u"aaa"})), CellAt(0, 1, Text({u"bbb"})), CellAt(0, 2, Text({u"ccc"}))}));
  ASSERT_NE(nullptr, table);
  const CPoint origin{3, 4};
  // Invert is given no origin, so the table has to be drawn first: the inverted rectangles are
  // expected where this call put it.
  Drawn(*table, origin);
  std::vector<CRect> boxes;
  for (const Table::Cell& cell : table->GetRows()[0].cells) boxes.push_back(BoxOf(cell, origin));

  struct Case {
    const char* name;
    std::int32_t start, end;
    bool inCell[3];
  };
  // The cells start at 0, 4 and 8. 5 to 9 covers "bb", the second cell's end and one "c"; 0 to 4
  // stops right before the second cell, which must stay untouched.
  const Case cases[] = {
      {"inside the second cell", 5, 7, {false, true, false}},
      {"reversed", 7, 5, {false, true, false}},
      {"from the second into the third", 5, 9, {false, true, true}},
      {"the first cell to the end", 0, 4, {true, false, false}},
      {"empty", 5, 5, {false, false, false}},
  };
  for (const Case& c : cases) {
    view.clearCalls();
    table->Invert(dc, c.start, c.end, nullptr, false);
    bool touched[3] = {false, false, false};
    const std::vector<std::string> inverted = Only(view.calls(), {"invertRect "});
    for (const std::string& call : inverted) {
      double x = 0;
      double y = 0;
      ASSERT_EQ(2, std::sscanf(call.c_str(), "invertRect {%lf %lf", &x, &y)) << call;
      bool placed = false;
      for (std::size_t i = 0; i < 3; ++i) {
        // The rectangle's left top corner decides the cell. Right and bottom are exclusive, so a
        // corner on the edge between two neighbours counts for the right-hand one alone.
        if (x >= boxes[i].left && x < boxes[i].right && y >= boxes[i].top && y < boxes[i].bottom) {
          touched[i] = placed = true;
        }
      }
      // Catches an inversion outside the three cells, which the `touched` flags alone wouldn't
      // show.
      EXPECT_TRUE(placed) << c.name << ": " << call;
    }
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(c.inCell[i], touched[i]) << c.name << ", cell " << i;
  }
}

}  // namespace html_table_draw_test

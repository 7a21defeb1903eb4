// Table paragraphs: the record, layout in twips, drawing, finding cells,
// forwarding to the cells, the recount of lengths and the output forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "article_fixture.h"
#include "fixed_runs.h"
#include "text_copy_sink.h"
#include "files/io/exceptions.h"
#include "layout/article/mini_para_list.h"
#include "layout/article/range_functor.h"
#include "layout/article/table_para.h"
#include "layout/base/copy_sink.h"
#include "layout/format/log_font.h"
#include "layout/runs/article_record_error.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"
#include "support/table_record_writer.h"

namespace table_para_test {

using layout_testing::ArticleFixture;
using layout_testing::FixedPara;
using layout_testing::RecordingSink;
using layout_testing::RunStream;
using layout_testing::TextParagraph;
using layout_testing::TextRunRecord;
using vestamar::test::TableCellFields;
using vestamar::test::TableRowFields;
using vestamar::test::TableFields;

// At 96 dots per inch a zoom of 1500 makes one twip one device unit.
constexpr std::int32_t kTwipZoom = 1500;

// Takes the same way as a paragraph in a list, through CreatePara, and gives null if the record
// did not yield a table. The object type is checked before the cast, and release() passes
// ownership on without a copy. Callers declare the fixture first, so the styles, formats and title
// it lends outlive the table.
std::unique_ptr<CTablePara> ReadTable(ArticleFixture& fixture, const TableFields& record) {
  RunStream data(vestamar::test::tableEntry(record));
  std::unique_ptr<CPara> para = CreatePara(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0);
  if (para == nullptr || para->GetObjectType() != MFCObjectType::TablePara) return nullptr;
  return std::unique_ptr<CTablePara>(static_cast<CTablePara*>(para.release()));
}

// The cell's paragraph is one position longer than its text, for the end of the paragraph: "a"
// takes 2 and "hijk" takes 5.
TableCellFields TextCell(std::uint16_t rightEdge, const std::u16string& text) {
  TableCellFields cell;
  cell.rightEdge = rightEdge;
  cell.para = TextParagraph({text});
  return cell;
}

// One row of three cells whose right edges are 2000, 4000 and 6000 twips,
// padding 100, holding "a", "bb" and "ccc".
TableFields ThreeCells(std::uint16_t alignment = CTablePara::kAlignLeft) {
  TableFields table;
  table.alignment = alignment;
  table.columns = 3;
  TableRowFields row;
  row.padding = 100;
  // The cells hold 2, 3 and 4 positions and start at 0, 2 and 5. With the table's own end position
  // the length is 10, and several tests below count on these numbers.
  row.cells = {TextCell(2000, u"a"), TextCell(4000, u"bb"), TextCell(6000, u"ccc")};
  table.rows = {row};
  return table;
}

// Cells built in code: boxes of fixed size, so heights and positions are
// exact.
std::unique_ptr<CTableCell> BoxCell(std::int32_t rightEdge, std::int32_t length, std::int32_t height = 20) {
  // The box is 10 wide and takes the given number of positions; End() adds one more, so
  // BoxCell(2000, 2) makes a cell of 3. End() has to come after the last box.
  auto content = std::make_unique<FixedPara>();
  content->Box(length, 10, height);
  content->End();
  auto cell = std::make_unique<CTableCell>();
  cell->m_nRightEdge = rightEdge;
  cell->SetContent(std::move(content));
  return cell;
}

// Members are initialised in the order they are declared: the device must be installed before the
// view is made, and the view must exist before it is installed to get the drawing context.
// Destruction runs the other way round.
struct Drawing : ::testing::Test {
  std::string Calls() const {
    std::string out;
    // Each call ends in a line feed, so a test can search for two calls that must follow each
    // other directly, such as a brush selection and the rectangle drawn with it.
    for (const std::string& call : view.calls()) out += call + "\n";
    return out;
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

using TextSink = layout_testing::TextCopySink;

// Copies the positions from start up to but not including end. The flags choose the output form,
// so the same range can be compared as text, RTF or HTML.
std::string CopyOf(CPara& para, std::int32_t start, std::int32_t end, std::uint32_t flags) {
  TextSink sink(flags, nullptr);
  para.Copy(start, end, sink);
  return sink.out;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search goes on one character after each hit, so overlapping hits count: "aa" is found
  // twice in "aaa". The part must not be empty, since an empty string is found everywhere.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// --- The record ---

TEST(TableRecord, RowsCellsAndPositions) {
  ArticleFixture fixture;
  TableFields record;
  record.alignment = CTablePara::kAlignCenter;
  record.columns = 2;
  TableRowFields first;
  first.padding = 60;
  first.minHeight = 300;
  first.leftOffset = 40;
  first.flags = 0x0005;
  first.borders[2].width = 15;
  TableCellFields spanning = TextCell(1000, u"ab");
  spanning.rowSpan = 2;  // version 2
  TableCellFields list;
  list.version = 3;
  list.rightEdge = 2000;
  list.rowSpan = 3;
  list.cellList = vestamar::test::CellListSpec{};
  // Two child paragraphs of 2 and 3 characters, each with its own end, give the cell list 3 + 4
  // positions.
  list.cellList->children = {TextParagraph({u"cd"}), TextParagraph({u"efg"})};
  first.cells = {spanning, list};
  TableRowFields second;
  TableCellFields plain = TextCell(2000, u"hijk");
  plain.version = 7;  // neither a span nor options
  plain.flags = CTableCell::kBackgroundGiven | CTableCell::kAlignBottom;
  plain.background = 0x00C0FFEE;
  plain.shading = 2500;
  plain.left = {CBorder::kDotted, 30, 0, 0x000000FF};
  second.cells = {plain};
  record.rows = {first, second};

  // The table is used after its stream is gone, since ReadTable keeps the stream as a local.
  const auto table = ReadTable(fixture, record);
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(MFCObjectType::TablePara, table->GetObjectType());
  EXPECT_EQ(CTablePara::kAlignCenter, table->m_wAlignment);
  EXPECT_EQ(2, table->m_nColumnCount);
  ASSERT_EQ(2u, table->GetRows().size());
  const CTableRow& row = *table->GetRows()[0];
  EXPECT_EQ(MFCObjectType::TableRow, row.GetObjectType());
  EXPECT_EQ(60, row.m_nPadding);
  EXPECT_EQ(300, row.m_nMinHeight);
  EXPECT_EQ(40, row.m_nLeftOffset);
  EXPECT_EQ(0x0005, row.m_wFlags);
  EXPECT_EQ(15, row.m_borders[2].m_nBorderWidth);
  ASSERT_EQ(2u, row.GetCellCount());

  const CTableCell& a = *row.GetCell(0);
  EXPECT_EQ(MFCObjectType::TableCell, a.GetObjectType());
  EXPECT_EQ(2, a.m_nRowSpan);
  EXPECT_EQ(MFCObjectType::Para, a.GetContent()->GetObjectType());
  const CPara& text = *a.GetContent();
  // The paragraph closes with an end run, which stands for the one position beyond its text.
  EXPECT_EQ(MFCObjectType::EndOfParagraphRun, text.GetRun(text.GetRunCount() - 1)->GetObjectType());
  const CTableCell& b = *row.GetCell(1);
  EXPECT_EQ(3, b.m_nRowSpan);
  EXPECT_EQ(MFCObjectType::MiniParaList, b.GetContent()->GetObjectType());
  EXPECT_EQ(3 + 4, b.GetContent()->m_nLength);
  const CTableCell& c = *table->GetRows()[1]->GetCell(0);
  EXPECT_EQ(0, c.m_nRowSpan);
  EXPECT_EQ(2500, c.m_nShading);
  EXPECT_EQ(0x00C0FFEEu, c.m_crBackground);
  EXPECT_EQ(CBorder::kDotted, c.m_brLeft.m_wBorderType);
  EXPECT_EQ(30, c.m_brLeft.m_nBorderWidth);
  EXPECT_EQ(5, c.GetContent()->m_nLength);

  // Rows start where the rows before end; the table adds its end position.
  EXPECT_EQ(0, row.m_nFirstPosition);
  EXPECT_EQ(3 + 7, row.m_nPositionCount);
  EXPECT_EQ(10, table->GetRows()[1]->m_nFirstPosition);
  // The first row holds 3 for "ab" and 7 for the list, the second 5 for "hijk", and the table's
  // end adds 1, which makes 16.
  EXPECT_EQ(10 + 5 + 1, table->m_nLength);
  // Both lengths agree because no run in these cells is kept out of the index.
  EXPECT_EQ(table->m_nLength, table->m_nIndexLength);
}

TEST(TableRecord, VersionThreeReadsOnlyWhatItsOptionsAnnounce) {
  ArticleFixture fixture;
  // A version 3 cell without options: no row span word, a paragraph.
  TableFields record = ThreeCells();
  // With a span of 0 and no cell list there is nothing for the options to announce, so the
  // paragraph must follow without a span word before it.
  record.rows[0].cells[1].version = 3;
  record.rows[0].cells[1].rowSpan = 0;
  const auto table = ReadTable(fixture, record);
  ASSERT_NE(nullptr, table);
  const CTableCell& cell = *table->GetRows()[0]->GetCell(1);
  EXPECT_EQ(0, cell.m_nRowSpan);
  EXPECT_EQ(MFCObjectType::Para, cell.GetContent()->GetObjectType());
  EXPECT_EQ(3, cell.GetContent()->m_nLength);
  // Had the reader taken a span word that is not there, every later byte would be out of step and
  // the third cell would not begin with the first letter of "ccc".
  EXPECT_EQ(u'c', static_cast<const CCharRun*>(table->GetRows()[0]->GetCell(2)->GetContent()->GetRun(0))
                      ->GetText()
                      .GetAt(0))
      << "the next cell starts where this one ended";
}

TEST(TableRecord, CountsTheBytesCannotHoldAreCorrupt) {
  ArticleFixture fixture;
  struct Case {
    const char* name;
    bool rows;
  };
  for (const Case& c : {Case{"rows", true}, Case{"cells", false}}) {
    SCOPED_TRACE(c.name);
    TableFields record = ThreeCells();
    if (c.rows) {
      // Replaces the count in the record while the rows written stay the same, so the bytes that
      // follow cannot hold what is announced.
      record.rowCount = 60000;
    } else {
      record.rows[0].cellCount = 60000;
    }
    // Refused on the count, before any row or cell is read or reserved.
    EXPECT_THROW(ReadTable(fixture, record), ArticleRecordError);
  }
  // Counts that fit, with the last cell cut short.
  auto bytes = vestamar::test::tableEntry(ThreeCells());
  // All counts are right here and only the data ends early, which must show as an overrun and not
  // as a corrupt record.
  bytes.resize(bytes.size() - 3);
  RunStream data(bytes);
  EXPECT_THROW(CreatePara(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0),
               io::OverrunError);
}

TEST(TableRecord, ParagraphListsReadTables) {
  ArticleFixture fixture;
  vestamar::test::ParaListSpec list;
  // The table stands between two paragraphs so that one reader's end is the next one's start: a
  // table that read too far or too little would spoil "after".
  list.entries = {vestamar::test::paragraphEntry(TextParagraph({u"before"})), vestamar::test::tableEntry(ThreeCells()),
                  vestamar::test::paragraphEntry(TextParagraph({u"after"}))};
  vestamar::test::ByteWriter w;
  vestamar::test::writeParaList(w, list);
  RunStream data(w.take());
  const CParaList paras(data.file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
  ASSERT_EQ(3, paras.GetCount());
  EXPECT_EQ(MFCObjectType::TablePara, paras.GetAt(1)->GetObjectType());
  // 2 + 3 + 4 positions in the cells and 1 for the table's end.
  EXPECT_EQ(10, paras.GetAt(1)->m_nLength);
  EXPECT_EQ(MFCObjectType::Para, paras.GetAt(2)->GetObjectType()) << "the record after the table is in step";
  // The last text paragraph of a list ending in a table is its last cell's.
  vestamar::test::ParaListSpec tail;
  tail.entries = {vestamar::test::tableEntry(ThreeCells())};
  vestamar::test::ByteWriter t;
  vestamar::test::writeParaList(t, tail);
  RunStream tailData(t.take());
  const CParaList ending(tailData.file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
  const auto* table = static_cast<CTablePara*>(ending.GetAt(0));
  // The pointers are compared, so the list must reach into the table and give the last cell's own
  // paragraph, not a copy and not the table.
  EXPECT_EQ(table->GetRows()[0]->GetCell(2)->GetContent(), ending.GetLastTextPara());
}

// --- Layout ---

TEST_F(Drawing, CellsArePlacedFromTheirRightEdges) {
  ArticleFixture fixture;
  struct Case {
    std::uint16_t alignment;
    std::int32_t width;
    // A cell's content starts at the right edge of the cell before it plus twice the padding, and
    // its width is the distance between the edges less twice the padding. For the second cell that
    // is 2000 + 200 = 2200 and 2000 - 200 = 1800.
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> widths;
    // Stays 0 when the row fits the window; otherwise it is the width the row would need.
    std::int32_t needed;
  };
  // The row ends at 6000; at 10000 the space left is 10000 - 6000 - 100.
  const Case cases[] = {
      {CTablePara::kAlignLeft, 10000, {200, 2200, 4200}, {1800, 1800, 1800}, 0},
      {CTablePara::kAlignCenter, 10000, {2150, 4150, 6150}, {1800, 1800, 1800}, 0},
      {CTablePara::kAlignRight, 10000, {4100, 6100, 8100}, {1800, 1800, 1800}, 0},
      {CTablePara::kAlignStretch, 10000, {200, 3500, 6800}, {3100, 3100, 3100}, 0},
      // Too wide for the window: left where they are, the width needed kept.
      {CTablePara::kAlignCenter, 5000, {200, 2200, 4200}, {1800, 1800, 1800}, 6000},
  };
  // With 3900 to spare, centring moves each cell by half of it, 200 + 1950 = 2150, and right
  // alignment by all of it, 200 + 3900 = 4100. Stretching gives each of the three cells 1300: the
  // widths become 3100, the second cell moves by 1300 and the third by 2600.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alignment " << c.alignment << " width " << c.width);
    const auto table = ReadTable(fixture, ThreeCells(c.alignment));
    ASSERT_NE(nullptr, table);
    // 15 times 96 dots is 1440 to the inch, the number of twips in an inch, so the expected values
    // can be written in twips. The zoom has to be set before the layout that uses it.
    table->SetZoom(kTwipZoom);
    ASSERT_TRUE(table->Layout(dc, c.width));
    const CTableRow& row = *table->GetRows()[0];
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(c.x[i], row.GetCell(i)->m_nX) << "cell " << i;
      EXPECT_EQ(c.widths[i], row.GetCell(i)->m_nWidth) << "cell " << i;
    }
    EXPECT_EQ(c.needed, table->m_nNeededWidth);
  }
}

// Two rows: A and a cell B spanning both rows above, C below A; the second
// row is at least 500 high.
std::unique_ptr<CTablePara> SpanningTable() {
  // The cells hold 3, 4 and 5 positions and start at 0, 3 and 7; the table's end at 12 makes the
  // length 13.
  auto table = std::make_unique<CTablePara>();
  auto top = std::make_unique<CTableRow>();
  top->m_nPadding = 100;
  top->AddCell(BoxCell(2000, 2));
  auto spanning = BoxCell(4000, 3, 30);
  // Set before the cell is moved into its row, as the local pointer is empty afterwards.
  spanning->m_nRowSpan = 2;
  top->AddCell(std::move(spanning));
  auto bottom = std::make_unique<CTableRow>();
  bottom->m_nPadding = 100;
  bottom->m_nMinHeight = 500;
  bottom->AddCell(BoxCell(2000, 4));
  table->AddRow(std::move(top));
  table->AddRow(std::move(bottom));
  // The rows were put together by hand, without a record to give their lengths, so the positions
  // have to be counted once all cells are in place.
  table->UpdateLengths();
  table->SetZoom(kTwipZoom);
  return table;
}

TEST_F(Drawing, RowHeightsAndSpans) {
  auto table = SpanningTable();
  const auto& rows = table->GetRows();
  // A top border on the lower cell and a wider bottom border above it.
  rows[0]->GetCell(0)->m_brBottom.m_nBorderWidth = 9;
  rows[1]->GetCell(0)->m_brTop.m_nBorderWidth = 4;
  ASSERT_TRUE(table->Layout(dc, 8000));
  // The spanning cell's 30 does not count for its own row.
  EXPECT_EQ(20, rows[0]->m_nHeight);
  // The box of 20 and a border of 9 stay far below the row's minimum height, so the 500 decides.
  EXPECT_EQ(500, rows[1]->m_nHeight);
  EXPECT_EQ(9, rows[1]->m_nTopBorder) << "the border above is the wider";
  EXPECT_EQ(20, rows[0]->GetCell(0)->m_nHeight);
  EXPECT_EQ(520, rows[0]->GetCell(1)->m_nHeight) << "both rows";
  EXPECT_EQ(500, rows[1]->GetCell(0)->m_nHeight);
  // The sum of the two row heights, 20 + 500. The spanning cell adds nothing of its own.
  EXPECT_EQ(520, table->m_nLayoutHeight);
  // A span beyond the last row counts the rows there are.
  rows[0]->GetCell(1)->m_nRowSpan = 9;
  ASSERT_TRUE(table->Layout(dc, 8000));
  EXPECT_EQ(520, rows[0]->GetCell(1)->m_nHeight);
}

TEST_F(Drawing, ShadingAndBordersCoverTheCellsTheyBelongTo) {
  auto table = SpanningTable();
  const auto& rows = table->GetRows();
  CTableCell& spanning = *rows[0]->GetCell(1);
  // At this value the shading shows the foreground colour alone, which the drawn brush confirms.
  // Colours hold red in the lowest byte, so 0x0000FF comes out as rgba(1 0 0 1).
  spanning.m_nShading = 10000;
  spanning.m_wFlags = CTableCell::kForegroundGiven;
  spanning.m_crForeground = 0x0000FF;
  spanning.m_brLeft = CBorder(CBorder::kSingle, 20, 0);
  spanning.m_brLeft.m_crBorderColor = 0x00FF00;
  // A merged cell with shading and borders of its own draws neither.
  CTableCell& merged = *rows[1]->GetCell(0);
  // The flag marks the cell as covered by its neighbour. It gets a background and a blue border
  // anyway, so that anything drawn for it would stand out in the calls.
  merged.m_wFlags = CTableCell::kMergedIntoPrevious | CTableCell::kBackgroundGiven;
  merged.m_nShading = 10000;
  merged.m_crBackground = 0xFF0000;
  // The border is not drawn but still pushes the content down: the lower box starts at 20 for the
  // row above plus 40, which is 60.
  merged.m_brTop = CBorder(CBorder::kSingle, 40, 0);
  merged.m_brTop.m_crBorderColor = 0xFF0000;
  ASSERT_TRUE(table->Layout(dc, 8000));
  // Drops what installing and laying out have recorded, so the searches below see only the drawing
  // itself.
  view.clearCalls();
  EXPECT_TRUE(table->Draw(dc, 0, 0, 0, nullptr));
  const std::string calls = Calls();
  // The spanning cell: shading from x - padding over both rows, its left
  // bar centred on that edge.
  EXPECT_NE(std::string::npos, calls.find("drawRectangle {2100 0 2000 520} withBrush rgba(1 0 0 1)")) << calls;
  // The bar is 20 wide and centred on the cell's left edge at 2200 - 100 = 2100, so it starts at
  // 2090. The line feed in the pattern ties the green brush to this very rectangle.
  EXPECT_NE(std::string::npos, calls.find("selectBrush rgba(0 1 0 1)\ndrawRectangle {2090 0 20 520}")) << calls;
  // The merged cell's colour 0xFF0000 is blue, and nothing else in the table uses it.
  EXPECT_EQ(std::string::npos, calls.find("rgba(0 0 1 1)")) << "nothing of the merged cell\n" << calls;
  // The lower cell's box is drawn in its own row, below the merged cell's
  // top border, which still takes its room.
  EXPECT_NE(std::string::npos, calls.find("drawRectangle {200 60 10 20}")) << calls;
}

TEST_F(Drawing, ContentsAlignInTheirCellsAndStopWithTheirAnswer) {
  auto table = SpanningTable();
  const auto& rows = table->GetRows();
  rows[1]->GetCell(0)->m_wFlags = CTableCell::kAlignMiddle;
  ASSERT_TRUE(table->Layout(dc, 8000));
  view.clearCalls();
  // Drawn 100 lower with 30 of it scrolled away.
  EXPECT_TRUE(table->Draw(dc, 0, 100, 30, nullptr));
  const std::string calls = Calls();
  // The lower box sits in the middle of its 500: 70 + 20 + (500 - 20) / 2.
  EXPECT_NE(std::string::npos, calls.find("drawRectangle {200 330 10 20}")) << calls;
  // Reaches the box inside the first cell of a row. The casts hold because BoxCell puts a
  // FixedPara with its box as run 0 into every cell of this table.
  const auto box = [&](std::size_t row) {
    return static_cast<layout_testing::FixedRun*>(
        static_cast<FixedPara*>(rows[row]->GetCell(0)->GetContent())->GetRun(0));
  };
  // Makes the first box answer false when drawn. Draw() must hand that answer on and leave the
  // remaining cells alone.
  box(0)->stopDrawing = true;
  // The box was already drawn by the call above, so its record is emptied to show what the next
  // call does.
  box(1)->drawnAt.clear();
  EXPECT_FALSE(table->Draw(dc, 0, 0, 0, nullptr));
  EXPECT_TRUE(box(1)->drawnAt.empty()) << "drawing stopped at the first cell";
}

// --- Positions, points and forwarding ---

TEST_F(Drawing, PositionsAndPointsGoToTheCellThatHoldsThem) {
  auto table = SpanningTable();  // cells of 3, 4 and 5 positions; length 13
  ASSERT_EQ(13, table->m_nLength);
  // Points and cell origins come from the layout, so it has to run before them; the positions
  // alone would not need it.
  ASSERT_TRUE(table->Layout(dc, 8000));
  CTablePara::CellAt at = table->FindCellAtPosition(4);
  EXPECT_EQ(table->GetRows()[0]->GetCell(1), at.cell);
  EXPECT_EQ(3, at.start);
  EXPECT_EQ((CPoint{2200, 0}), at.origin);
  at = table->FindCellAtPosition(11);
  // Position 11 is the last one of the third cell, which holds 7 to 11.
  EXPECT_EQ(7, at.start);
  EXPECT_EQ((CPoint{200, 20}), at.origin);
  EXPECT_EQ(nullptr, table->FindCellAtPosition(12).cell) << "the table's end";

  std::int32_t height = 0;
  const CPoint inside = table->PointFromPosition(dc, 8, &height, true);
  // Position 8 is 1 inside a cell starting at 7. The box has 4 positions over a width of 10, so a
  // quarter comes to 2 in whole units, and the cell's origin {200, 20} is added.
  EXPECT_EQ((CPoint{202, 20}), inside) << "the cell's own point (a quarter into its box) from its origin";
  bool within = false;
  // The way back from the point gives the same position, also 5 units below the top of the box.
  EXPECT_EQ(8, table->PositionFromPoint(dc, inside.x, inside.y + 5, &within));
  // The end position answers as the position before it.
  EXPECT_EQ(table->PointFromPosition(dc, 11, &height, true), table->PointFromPosition(dc, 12, &height, true));
  CTablePara empty;
  // A table without rows answers with its origin for a position and with -1 for a point, instead
  // of reaching for a first cell.
  EXPECT_EQ((CPoint{0, 0}), empty.PointFromPosition(dc, 0, &height, true));
  EXPECT_EQ(-1, empty.PositionFromPointInText(dc, 3, 3, nullptr));

  // The spanning cell lies over the second row too.
  EXPECT_EQ(table->GetRows()[0]->GetCell(1), table->FindCellAtPoint(2500, 300).cell);
  EXPECT_EQ(table->GetRows()[1]->GetCell(0), table->FindCellAtPoint(9000, 300).cell) << "the row's last cell";
  EXPECT_EQ(table->GetRows()[1]->GetCell(0), table->FindCellAtPoint(5, 9000).cell) << "below: the last row";

  std::int32_t start = 0;
  std::int32_t end = 0;
  // The table's own end belongs to no cell, so there is no word and both bounds are set to -1.
  EXPECT_FALSE(table->GetWordAt(12, start, end, false));
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(start, end));
  EXPECT_EQ(3, table->GetCellOffset(table->GetRows()[0]->GetCell(1)->GetContent()));
  // Cells are named by their content here, and the walk goes on from the end of one row to the
  // start of the next; after the last cell there is null.
  EXPECT_EQ(table->GetRows()[1]->GetCell(0)->GetContent(),
            table->NextCell(table->GetRows()[0]->GetCell(1)->GetContent()));
  EXPECT_EQ(nullptr, table->NextCell(table->GetRows()[1]->GetCell(0)->GetContent()));
}

// Records what each cell is asked and answers as told.
struct SpyPara : FixedPara {
  // Writes the range down instead of drawing, which is why the tests can pass a null drawing
  // context.
  void Invert(CDC*, std::int32_t start, std::int32_t end, const CRect*, bool index) override {
    calls.push_back("invert " + std::to_string(start) + " " + std::to_string(end) + (index ? " index" : ""));
  }
  // The answer is given in the cell's own positions; the table has to add the cell's start. The
  // default of -1 stands for no word found, so the table goes on to the next cell.
  void GetStartOfNextWord(std::int32_t position, std::int32_t& start) override {
    calls.push_back("next " + std::to_string(position));
    start = nextAnswer;
  }
  void GetStartOfPrevWord(std::int32_t position, std::int32_t& start) override {
    calls.push_back("prev " + std::to_string(position));
    start = prevAnswer;
  }
  std::int32_t GetStartOfNextWordSimple(std::int32_t position) override {
    calls.push_back("next simple " + std::to_string(position));
    return nextSimple;
  }
  std::int32_t GetStartOfPrevWordSimple(std::int32_t position) override {
    calls.push_back("prev simple " + std::to_string(position));
    return prevSimple;
  }
  void ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) override {
    calls.push_back("bounds " + std::to_string(position));
    // Fixed answers inside the cell: for a cell starting at 6 the table must turn them into 7 and
    // 8.
    start = 1;
    end = 2;
  }
  std::vector<std::string> calls;
  std::int32_t nextAnswer = -1;
  std::int32_t prevAnswer = -1;
  std::int32_t nextSimple = -1;
  std::int32_t prevSimple = -1;
};

// Three spying cells in one row: 6 positions (4 indexed), 3 and 3.
struct Forwarding : ::testing::Test {
  Forwarding() {
    auto row = std::make_unique<CTableRow>();
    for (int i = 0; i < 3; ++i) {
      auto spy = std::make_unique<SpyPara>();
      // The first spy has boxes of 3 and 2 positions and an end, 6 in all, of which the second box
      // is left out of the index. The others have 2 and an end. That makes 3 + 2 + 2 runs.
      spy->Box(i == 0 ? 3 : 2, 10);
      if (i == 0) spy->Box(2, 10, 20, CRun::kNotIndexed | CRun::kInserted);
      spy->End();
      // The plain pointer is taken before the paragraph is moved into its cell. The table owns the
      // spies and lives as long as the fixture, so the pointers stay valid through each test.
      spies.push_back(spy.get());
      auto cell = std::make_unique<CTableCell>();
      cell->m_nRightEdge = 1000 * (i + 1);
      cell->SetContent(std::move(spy));
      row->AddCell(std::move(cell));
    }
    // A cell without content is passed over by every walk.
    row->AddCell(std::make_unique<CTableCell>());
    table.AddRow(std::move(row));
    table.UpdateLengths();
  }
  // Lists the calls by cell, not in the order they were made, and empties the records. Tests also
  // call it just to start afresh.
  std::vector<std::string> Calls() {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < spies.size(); ++i) {
      for (const std::string& call : spies[i]->calls) all.push_back(std::to_string(i) + ": " + call);
      spies[i]->calls.clear();
    }
    return all;
  }

  CTablePara table;
  std::vector<SpyPara*> spies;
};

TEST_F(Forwarding, RangesArePartedOutOverTheCells) {
  ASSERT_EQ(6 + 3 + 3 + 1, table.m_nLength);
  ASSERT_EQ(4 + 3 + 3 + 1, table.m_nIndexLength);
  // The bounds are given in reverse and put in order first. The range 4 to 8 then crosses the
  // first cell's end at 6, which leaves 4 to 6 there and 0 to 2 in the second cell.
  table.Invert(nullptr, 8, 4, nullptr, false);
  EXPECT_EQ((std::vector<std::string>{"0: invert 4 6", "1: invert 0 2"}), Calls());
  // Counted in index positions, each cell asked in its own raw ones.
  table.Invert(nullptr, 3, 5, nullptr, true);
  // The first cell ends at index 4 instead of raw position 6, so the range 3 to 5 is split there.
  EXPECT_EQ((std::vector<std::string>{"0: invert 3 4", "1: invert 0 1"}), Calls());
  // An empty range asks no cell at all.
  table.Invert(nullptr, 5, 5, nullptr, false);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Forwarding, IndexPositionsAndRuns) {
  EXPECT_EQ(7, table.IndexToNonIndex(5, false)) << "the second cell's index 1 after 6 raw";
  EXPECT_EQ(5, table.NonIndexToIndex(7));
  // The answer is where the run starts in the table, so the first run of a cell gives the cell's
  // start.
  EXPECT_EQ(6, table.FindRun(spies[1]->GetRun(0)));
  EXPECT_EQ(9, table.FindRun(spies[2]->GetRun(0)));
  EXPECT_EQ(-1, table.FindRun(nullptr));
  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  // 100 is the base added to every start: the second cell begins at raw position 6, hence 106. It
  // is entry 3 because the first cell has three runs.
  table.GetRun(0, runs, starts, 100, false);
  ASSERT_EQ(7u, runs.size());
  EXPECT_EQ(106, starts[3]) << "the second cell's first run";
}

TEST_F(Forwarding, WordStepsCrossCellsAndStayInTheTable) {
  std::int32_t start = 0;
  spies[2]->nextAnswer = 50;
  table.GetStartOfNextWord(2, start);
  // The cell with the position is asked from there, and each later one with -1, which means from
  // its start.
  EXPECT_EQ((std::vector<std::string>{"0: next 2", "1: next -1", "2: next -1"}), Calls());
  // The last cell answers 50, and its start of 9 would make that 59, beyond the table's length of
  // 13.
  EXPECT_EQ(table.m_nLength, start) << "capped at the table's length";
  spies[2]->nextAnswer = -1;
  table.GetStartOfNextWord(2, start);
  EXPECT_EQ(-1, start);
  Calls();

  spies[0]->prevAnswer = 1;
  table.GetStartOfPrevWord(10, start);
  // Position 10 is 1 in the last cell. The earlier cells are asked with their full lengths, 3 and
  // 6, so that they search from their ends.
  EXPECT_EQ((std::vector<std::string>{"0: prev 6", "1: prev 3", "2: prev 1"}), Calls());
  EXPECT_EQ(1, start);
  table.GetStartOfPrevWord(-1, start);
  EXPECT_EQ((std::vector<std::string>{"0: prev 6", "1: prev 3", "2: prev 3"}), Calls()) << "from the end";
}

// Cells at 0 (6 positions), 6 and 9; the table ends at 12, one past them.
TEST_F(Forwarding, SimpleWordSearchesGoCellByCell) {
  // Forward: the cell holding the position from there, later ones from their start.
  spies[2]->nextSimple = 1;
  // The last cell starts at 9 and answers 1.
  EXPECT_EQ(10, table.GetStartOfNextWordSimple(7));
  // The first cell lies before position 7 and is not asked.
  EXPECT_EQ((std::vector<std::string>{"1: next simple 1", "2: next simple -1"}), Calls());
  spies[2]->nextSimple = -1;
  EXPECT_EQ(-1, table.GetStartOfNextWordSimple(7));
  Calls();
  EXPECT_EQ(-1, table.GetStartOfNextWordSimple(-1));
  EXPECT_EQ((std::vector<std::string>{"0: next simple -1", "1: next simple -1", "2: next simple -1"}), Calls())
      << "-1: from the first cell's start";

  // Backward: earlier cells from their end.
  spies[0]->prevSimple = 2;
  EXPECT_EQ(2, table.GetStartOfPrevWordSimple(7));
  // Calls() lists them cell by cell.
  EXPECT_EQ((std::vector<std::string>{"0: prev simple -1", "1: prev simple 1"}), Calls());
  // Positions outside the table, on either side, all stand for its end, so the last cell is asked
  // with its own length of 3.
  for (const std::int32_t past : {-1, 13, 400}) {
    EXPECT_EQ(2, table.GetStartOfPrevWordSimple(past)) << past;
    EXPECT_EQ((std::vector<std::string>{"0: prev simple -1", "1: prev simple -1", "2: prev simple 3"}), Calls())
        << past << ": from the end of the last cell";
  }

  // Values no answer could give, so a bound that was never written would show.
  std::int32_t start = -5;
  std::int32_t end = -5;
  table.ParseWordBreakSimple(7, start, end);
  EXPECT_EQ(std::make_pair(7, 8), std::make_pair(start, end));
  EXPECT_EQ((std::vector<std::string>{"1: bounds 1"}), Calls()) << "the holding cell alone";
  // Position 12 belongs to no cell. Both bounds become 0 here, unlike GetWordAt, which sets them
  // to -1.
  table.ParseWordBreakSimple(12, start, end);
  EXPECT_EQ(std::make_pair(0, 0), std::make_pair(start, end)) << "the table's own last position";
  EXPECT_TRUE(Calls().empty());
}

// Counted in index positions, the cells still hand over every run.
TEST_F(Forwarding, RunsCountIndexBasesButTakeEveryRun) {
  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  table.GetRun(0, runs, starts, 100, true);
  ASSERT_EQ(7u, runs.size()) << "the first cell's non-indexed box too";
  EXPECT_EQ(104, starts[3]) << "the second cell starts after the first's 4 index positions";
  // Entry 5 is the third cell's first run, after 3 + 2 runs: the base of 100 plus 4 + 3 index
  // positions.
  EXPECT_EQ(107, starts[5]);
}

TEST_F(Forwarding, AWalkEndsWhereAHookSaysSo) {
  // Writes each step of the walk into one string, with the range and the offset handed to it. The
  // other hooks return true to let the walk go on; only EndCell can end it.
  struct Recorder : HvrUtil::CFromStartToEndFunctor {
    bool BeginTable(CTablePara*, std::int32_t s, std::int32_t e, std::int32_t o) override {
      log += "table " + std::to_string(s) + "-" + std::to_string(e) + "@" + std::to_string(o) + ";";
      return true;
    }
    bool BeginCell(CTableCell*) override {
      log += "cell;";
      return true;
    }
    bool BeginPara(CPara*, std::int32_t s, std::int32_t e, std::int32_t o) override {
      log += "para " + std::to_string(s) + "-" + std::to_string(e) + "@" + std::to_string(o) + ";";
      return true;
    }
    bool EndCell(CTableCell*) override { return !stopAtCell; }
    bool EndTable(CTablePara*) override {
      log += "end;";
      return true;
    }
    std::string log;
    bool stopAtCell = false;
  };
  Recorder walk;
  // The range 10 to 5 is put in order and cut at the cell bounds: 5 to 6 in the first cell, all of
  // the second, and 0 to 1 in the third. The offsets are 100 plus the cell starts 0, 6 and 9. The
  // cell without content leaves no step.
  EXPECT_TRUE(table.WalkRange(10, 5, walk, 100));
  EXPECT_EQ("table 5-10@100;cell;para 5-6@100;cell;para 0-3@106;cell;para 0-1@109;end;", walk.log);
  Recorder stopping;
  stopping.stopAtCell = true;
  EXPECT_FALSE(table.WalkRange(0, 12, stopping, 0));
  // Once a hook has answered false nothing further is called, so the closing "end;" is not there
  // either.
  EXPECT_EQ("table 0-12@0;cell;para 0-6@0;", stopping.log);
}

// --- Lengths and attributes ---

TEST_F(Forwarding, RecalcLengthsLogsOnlyWhatChanged) {
  {
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    table.RecalcLengths();
    EXPECT_EQ("", log.text()) << "the counts hold";
    EXPECT_EQ(13, table.m_nLength);
    // Counting on building gave 11 here, without the two positions of the first cell's box that is
    // not indexed.
    EXPECT_EQ(13, table.m_nIndexLength) << "both from the cells' lengths";
  }
  // Changes the cell behind the table's back: it grows by 4, while the row and the table keep
  // their old counts until the recount.
  spies[1]->Box(4, 10);
  {
    // A fresh capture, so the messages of the first recount cannot satisfy these searches.
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    table.RecalcLengths();
    EXPECT_NE(std::string::npos, log.text().find("Resetting CTableRow from 12 to 16")) << log.text();
    EXPECT_NE(std::string::npos, log.text().find("Resetting CTablePara from 13 to 17")) << log.text();
  }
  EXPECT_EQ(16, table.GetRows()[0]->m_nPositionCount);
  EXPECT_EQ(17, table.m_nLength);
}

TEST(TableAttributes, CopyTableAttributesAddsAlignmentAndColumns) {
  CTablePara other;
  other.m_wAlignment = CTablePara::kAlignRight;
  other.m_nColumnCount = 5;
  other.m_nLength = 40;
  other.m_nLayoutHeight = 300;
  other.SetZoom(150);
  CTablePara table;
  // Lengths, layout height, alignment and column count are taken over; the rows and the zoom stay
  // those of the target.
  table.CopyTableAttributes(other);
  EXPECT_EQ(CTablePara::kAlignRight, table.m_wAlignment);
  EXPECT_EQ(5, table.m_nColumnCount);
  EXPECT_EQ(40, table.m_nLength);
  EXPECT_EQ(300, table.m_nLayoutHeight);
  EXPECT_EQ(100, table.GetZoom()) << "its own zoom";
  EXPECT_TRUE(table.GetRows().empty()) << "not the rows";
}

// --- Output ---

TEST(TableCopy, HtmlCellWidthsPaddingsAndBorders) {
  ArticleFixture fixture;
  TableFields record = ThreeCells();
  record.rows[0].cells[0].left = {CBorder::kSingle, 10, 0, 0x000000FF};     // 10 twips: at least 1pt
  record.rows[0].cells[0].right = {CBorder::kDouble, 45, 0, 0x00563412};    // 2pt, blue 56 green 34 red 12
  record.rows[0].cells[1].flags = CTableCell::kAlignMiddle;
  record.rows[0].cells[2].flags = CTableCell::kAlignBottom;
  const auto table = ReadTable(fixture, record);
  const std::string html = CopyOf(*table, 0, table->m_nLength, CD_HTML_UNICODE);
  EXPECT_EQ(0u, html.find("\r\n<table style=\"border-collapse: collapse; border: 0pt;\">\r\n<tr>")) << html;
  // Twips are divided by 20 to get points: 2000 less a padding of 100 on both sides is 1800, hence
  // 90pt, and the padding itself becomes 5pt. The same rule takes a border of 45 to 2pt.
  EXPECT_EQ(3u, Count(html, "width: 90pt; padding-left: 5pt; padding-right: 5pt; ")) << html;
  EXPECT_NE(std::string::npos, html.find("border-left: 1pt solid #ff0000; border-right: 2pt double #123456; "
                                         "border-top: 0pt; border-bottom: 0pt; vertical-align: top; \">"))
      << html;
  EXPECT_NE(std::string::npos, html.find("vertical-align: middle; ")) << html;
  EXPECT_NE(std::string::npos, html.find("vertical-align: bottom; ")) << html;
  EXPECT_EQ(3u, Count(html, "</td>\r\n"));
  EXPECT_NE(std::string::npos, html.rfind("</tr>\r\n</table>")) << html;
  // The closing text is 10 characters long, so this checks that nothing is written after the
  // table.
  EXPECT_EQ(html.size() - 10, html.rfind("\r\n</table>"));
}

TEST(TableCopy, AlignmentsOpenTheirTables) {
  ArticleFixture fixture;
  const auto stretch = ReadTable(fixture, ThreeCells(CTablePara::kAlignStretch));
  const std::string html = CopyOf(*stretch, 0, stretch->m_nLength, CD_HTML);
  EXPECT_EQ(0u, html.find("\r\n<div style=\"width: 100%;\"><table style=\"border-collapse: collapse; border: 0pt; "
                          "width: 100%;\">"))
      << html;
  // A stretched table gives its cells in percent, 2000 of 6000 twips as a whole number, so it can
  // follow the width of the page.
  EXPECT_EQ(3u, Count(html, "<td style=\"width: 33%; ")) << html;
  // The table and the surrounding div close together, 16 characters in all, and end the output.
  EXPECT_EQ(html.size() - 16, html.rfind("\r\n</table></div>")) << html;
  const auto centre = ReadTable(fixture, ThreeCells(CTablePara::kAlignCenter));
  EXPECT_EQ(0u, CopyOf(*centre, 0, 3, CD_HTML).find("\r\n<table align=\"center\" style=\""));
}

TEST(TableCopy, RowAndColumnSpans) {
  ArticleFixture fixture;
  TableFields record = ThreeCells();
  record.rows[0].cells[0].rowSpan = 2;
  TableRowFields wide;  // one cell under all three columns
  wide.cells = {TextCell(6000, u"wide")};
  record.rows.push_back(wide);
  const auto table = ReadTable(fixture, record);
  const std::string html = CopyOf(*table, 0, table->m_nLength, CD_HTML_UNICODE);
  EXPECT_NE(std::string::npos, html.find("<tr>\r\n<td rowspan=\"2\" style=\"width: 90pt;")) << html;
  // The cell's right edge at 6000 passes all three column edges of the row above. Its row has no
  // padding set, so the width is the full 6000 / 20 = 300pt.
  EXPECT_NE(std::string::npos, html.find("<tr>\r\n<td colspan=\"3\" style=\"width: 300pt;")) << html;
  EXPECT_EQ(1u, Count(html, "colspan")) << html;
}

TEST(TableCopy, ARangeEndingInsideTheSecondCell) {
  ArticleFixture fixture;
  const auto table = ReadTable(fixture, ThreeCells());
  // "a" and its end are 0 and 1, "bb" starts at 2.
  const std::string html = CopyOf(*table, 0, 3, CD_HTML_UNICODE);
  EXPECT_EQ(3u, Count(html, "\r\n<td ")) << "every cell of the row\n" << html;
  EXPECT_EQ(3u, Count(html, "</td>\r\n")) << html;
  // Takes the output apart at the cell tags, so that a letter can be checked in the cell it
  // belongs to and not just anywhere in the table.
  const std::size_t second = html.find("<td", html.find("<td") + 1);
  const std::size_t third = html.find("<td", second + 1);
  EXPECT_NE(std::string::npos, html.substr(0, second).find('a')) << html;
  const std::string middle = html.substr(second, third - second);
  // Searched only behind the opening tag, because its style has the letter b as well, in "border".
  EXPECT_EQ(1u, Count(middle.substr(middle.find('>')), "b")) << middle;
  EXPECT_EQ(std::string::npos, html.find("ccc")) << html;
  // A range that stays out of a row writes no row.
  TableFields two = ThreeCells();
  // Each row holds 9 positions, so the second starts at 9 and the range 12 to 14 lies wholly
  // inside it.
  two.rows.push_back(two.rows[0]);
  const auto tall = ReadTable(fixture, two);
  EXPECT_EQ(1u, Count(CopyOf(*tall, 12, 14, CD_HTML_UNICODE), "<tr>"));
  EXPECT_EQ("", CopyOf(*tall, 5, 5, CD_HTML_UNICODE)) << "nothing for an empty range";
}

TEST(TableCopy, OtherFormsWriteTheCellsInRowOrder) {
  ArticleFixture fixture;
  const auto table = ReadTable(fixture, ThreeCells());
  const std::string plain = CopyOf(*table, 0, table->m_nLength, CD_UNICODE);
  EXPECT_EQ(std::string::npos, plain.find('<')) << plain;
  const std::size_t a = plain.find('a');
  const std::size_t b = plain.find("bb");
  const std::size_t c = plain.find("ccc");
  // If "ccc" is missing, the order checks below would compare against npos and prove nothing.
  ASSERT_NE(std::string::npos, c) << plain;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(3u, Count(plain, "\r\n")) << "each cell's own end\n" << plain;
  // With one-line-feed paragraph ends a table whose last cell was copied
  // whole ends with one more.
  const std::string exact = CopyOf(*table, 0, table->m_nLength, CD_UNICODE | CD_EXACT);
  EXPECT_EQ('\n', exact.back()) << exact;
  // Ending at 8 leaves out the last cell's end position. Both its own line feed and the extra one
  // for the table are then missing, which makes the difference of 2.
  EXPECT_EQ(exact.size(), CopyOf(*table, 0, table->m_nLength - 2, CD_UNICODE | CD_EXACT).size() + 2)
      << "a cut last cell adds nothing";
  const std::string text8 = CopyOf(*table, 0, table->m_nLength, CD_TEXT8 | CD_EXACT);
  EXPECT_EQ('\n', text8.back());
  const std::string rtf = CopyOf(*table, 0, table->m_nLength, CD_RTF);
  // One paragraph mark for each cell, and no markup from the HTML form.
  EXPECT_EQ(3u, Count(rtf, "\\par ")) << rtf;
  EXPECT_EQ(std::string::npos, rtf.find("<td")) << rtf;
}

// --- Golden output ---

// A paragraph, then a table: a shaded, bordered header row and a body row
// whose first cell spans the row below, one cell aligned to the middle and
// Greek text; then a closing paragraph.
// Its text and style are in a format of no language: format output then
// writes the same whether or not an earlier test loaded the language list.
struct GoldenFixture : ArticleFixture {
  GoldenFixture() {
    FormatRecord record;
    record.font = DefaultLogFont();
    record.language = 0;
    // The format has to be in the table before the style is loaded, because the style and the text
    // runs refer to it by its index.
    format = static_cast<std::uint16_t>(formats.FindOrAddFromRecord(record, true)->GetIndex());
    vestamar::test::StyleSpec style;
    style.formatIndex = static_cast<std::int16_t>(format);
    RunStream data(vestamar::test::styleTable({style}));
    goldenStyles.Load(data.file, &formats, nullptr);
  }

  // One run in the fixture's own format. The length counts the end of the paragraph as well, one
  // more than the text.
  vestamar::test::ParagraphSpec Text(const std::u16string& text) const {
    vestamar::test::ParagraphSpec para;
    para.runs = {TextRunRecord(text, 0, format)};
    para.length = static_cast<std::uint16_t>(text.size() + 1);
    return para;
  }

  TableCellFields Cell(std::uint16_t rightEdge, const std::u16string& text) const {
    TableCellFields cell;
    cell.rightEdge = rightEdge;
    cell.para = Text(text);
    return cell;
  }

  std::uint16_t format = 0;
  CParaStyleTable goldenStyles;
};

std::unique_ptr<CParaList> GoldenList(GoldenFixture& fixture) {
  TableFields table;
  table.columns = 3;
  TableRowFields header;
  header.padding = 72;
  header.minHeight = 360;
  header.leftOffset = 100;
  for (const auto& [edge, text] : {std::pair<std::uint16_t, std::u16string>{2000, u"Book"},
                                   {3600, u"Chapter"},
                                   {6000, u"Summary"}}) {
    TableCellFields cell = fixture.Cell(edge, text);
    // The header cells carry a background, a bottom border and an alignment together, so the
    // stored output shows how these are written side by side.
    cell.flags = CTableCell::kBackgroundGiven | CTableCell::kAlignBottom;
    cell.background = 0x00E0E0E0;
    cell.bottom = {CBorder::kDouble, 30, 0, 0x00000080};
    header.cells.push_back(cell);
  }
  TableRowFields body;
  body.padding = 72;
  body.leftOffset = 100;
  TableCellFields john = fixture.Cell(2000, u"John");
  // Reaches into the last row, which therefore has only the two cells with right edges 3600 and
  // 6000.
  john.rowSpan = 2;
  john.left = {CBorder::kDotted, 15, 0, 0x00336699};
  TableCellFields one = fixture.Cell(3600, u"1");
  one.flags = CTableCell::kAlignMiddle;
  TableCellFields word = fixture.Cell(6000, u"\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2");
  word.version = 3;
  word.right = {CBorder::kDashed, 20, 0, 0x00FF0000};
  body.cells = {john, one, word};
  TableRowFields last;
  last.padding = 72;
  last.leftOffset = 100;
  // The ampersand and the quotes are there for the HTML form, where an ampersand has to be
  // escaped.
  last.cells = {fixture.Cell(3600, u"3"), fixture.Cell(6000, u"The new birth & \"water\"")};
  table.rows = {header, body, last};

  vestamar::test::ParaListSpec list;
  list.entries = {vestamar::test::paragraphEntry(fixture.Text(u"Chapters of John")), vestamar::test::tableEntry(table),
                  vestamar::test::paragraphEntry(fixture.Text(u"End of table"))};
  vestamar::test::ByteWriter w;
  vestamar::test::writeParaList(w, list);
  RunStream data(w.take());
  return std::make_unique<CParaList>(data.file, &fixture.formats, &fixture.goldenStyles, &fixture.title, nullptr, 0);
}

struct GoldenForm {
  const char* file;
  std::uint32_t flags;
};

class TableGolden : public ::testing::TestWithParam<GoldenForm> {};

TEST_P(TableGolden, MatchesTheCommittedOutput) {
  GoldenFixture fixture;
  const auto list = GoldenList(fixture);
  std::int32_t length = 0;
  // Adds up the lengths of the top-level paragraphs, a table counting with all its cells, so that
  // the copied range covers the whole list.
  for (CPara* para : list->GetParas()) length += para->m_nLength;
  TextSink sink(GetParam().flags, nullptr);
  list->CopyRange(0, length, sink);
  const std::filesystem::path path =
      std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "golden" / GetParam().file;
  // With the variable set to exactly "1" the output is stored and the test ends without comparing
  // anything; any other value compares as usual.
  if (const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS"); update != nullptr && std::string(update) == "1") {
    // Binary mode here and when reading keeps the carriage returns as written, so the comparison
    // is the same on every platform.
    std::ofstream(path, std::ios::binary) << sink.out;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no output " << path << ": run scripts/update-goldens and review it";
  // The extra brackets around the first argument keep this from being parsed as the declaration of
  // a function.
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, sink.out) << path;
}

INSTANTIATE_TEST_SUITE_P(Forms, TableGolden,
                         ::testing::Values(GoldenForm{"table_fixture.txt", CD_UNICODE},
                                           GoldenForm{"table_fixture.rtf", CD_RTF},
                                           GoldenForm{"table_fixture.html", CD_HTML_UNICODE}),
                         [](const ::testing::TestParamInfo<GoldenForm>& info) {
                           const std::string name = info.param.file;
                           // Names each test by its file ending, as in "rtf". The framework allows
                           // only letters, digits and underscores there and wants the names
                           // distinct, so the forms need different endings.
                           return name.substr(name.find('.') + 1);
                         });

}  // namespace table_para_test

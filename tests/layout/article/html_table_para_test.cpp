// HTML table paragraphs: the record as the paragraph reader meets it, spans,
// border merging, column kinds, margin-reference counts, the cell walks,
// the last paragraph, and records that must fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "files/io/exceptions.h"
#include "html_table_fixture.h"
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/runs/article_record_error.h"
#include "support/html_table_record_writer.h"

namespace html_table_para_test {

using Table = CHtmlTablePara;
using html_table_testing::Border;
using html_table_testing::CellAt;
using html_table_testing::Grid;
using html_table_testing::ListHolding;
using html_table_testing::Text;
using vestamar::test::HtmlBorderRecord;
using vestamar::test::HtmlCellRecord;
using vestamar::test::HtmlTableRecord;
using vestamar::test::ParaListSpec;
using vestamar::test::RecordBytes;

// A title whose flags and table limit the test sets.
struct SurveyTitle : layout_testing::FakeTitle {
  // Flags round-trip through the same field, so a test can set them before a read and see
  // afterwards what the reader added.
  std::uint32_t GetTitleFlags() override { return flags; }
  void SetTitleFlags(std::uint32_t value) override { flags = value; }
  std::uint32_t GetMaxTableCells() override { return maxCells; }
  std::uint32_t flags = 0;
  // Starts at the interface's own default; a test that needs a tighter limit assigns this before
  // it reads.
  std::uint32_t maxCells = ITitle::kDefaultMaxTableCells;
};

// The text of the paragraph's first run.
std::u16string FirstText(const CPara* para) {
  std::u16string text;
  // No paragraph, no runs, or a first run of another kind all give an empty text. This check has
  // to come first: it is what makes the static_cast to CCharRun below valid.
  if (para == nullptr || para->GetRunCount() == 0 || para->GetRun(0)->GetObjectType() != MFCObjectType::CharRun) {
    return text;
  }
  const CLString& string = static_cast<const CCharRun*>(para->GetRun(0))->GetText();
  for (int i = 0; i < string.GetLength(); ++i) text.push_back(string.GetAt(i));
  return text;
}

// Shared ground for the tests: Read turns a record into entry bytes and passes them to ReadEntry,
// which runs them through CreatePara with this fixture's styles, formats and title.
struct HtmlTable : ::testing::Test {
  // The title only points at the list that the fixture member owns. fixture is declared before
  // title, so it is built first and destroyed last, and the pointer stays valid for the title's
  // whole life.
  HtmlTable() { title.formatList = &fixture.formats; }

  // Reads the table as a paragraph entry; the whole entry must be read.
  std::unique_ptr<Table> Read(const HtmlTableRecord& record) {
    return ReadEntry(vestamar::test::htmlTableEntry(record));
  }
  std::unique_ptr<Table> ReadEntry(const RecordBytes& entry) {
    layout_testing::RunStream data(entry);
    std::unique_ptr<CPara> para = CreatePara(data.file, &fixture.styles, &fixture.formats, &title, nullptr, 0);
    // A reader that stops short or runs on would misplace whatever follows in a list, so the end
    // position is checked on each read made through here.
    EXPECT_EQ(static_cast<io::offset_t>(entry.size()), data.file.position());
    auto* table = dynamic_cast<Table*>(para.get());
    if (table == nullptr) ADD_FAILURE() << "not read as an HTML table";
    // para lets go before the returned pointer takes the same object, so a table has one owner and
    // is deleted once.
    para.release();
    return std::unique_ptr<Table>(table);
  }

  layout_testing::ArticleFixture fixture;
  SurveyTitle title;
};

// Writes what a walk meets: "B<row>" "(<row>,<col>)" "E<row>" "F".
struct Transcript : Table::TableWalker {
  bool BeginRow(Table::Row& row) override { return note("B" + std::to_string(rowOf(row)), "B"); }
  bool VisitCell(Table::Cell& cell) override {
    return note("(" + std::to_string(cell.row) + "," + std::to_string(cell.col) + ")", "V");
  }
  bool EndRow(Table::Row& row) override { return note("E" + std::to_string(rowOf(row)), "E"); }
  bool Finish() override { return note("F", "F"); }

  // The text is added before the stop is decided, so the call that answers false is still in the
  // transcript. The countdown moves only on the chosen hook: with stopAt "V" and stopAfter 2, the
  // first cell passes and the second one stops the walk, whatever rows came between.
  bool note(const std::string& text, const std::string& hook) {
    calls += text + " ";
    if (hook == stopAt && --stopAfter == 0) return false;
    return true;
  }
  // Rows are told apart by their cells' row numbers, or -1 for a row
  // without content.
  static std::int32_t rowOf(const Table::Row& row) {
    // Positions without content are skipped, since one covered by a span carries the row number of
    // the cell that covers it. A row made up only of such positions therefore gives -1, not the
    // number of the row above.
    for (const Table::Cell& cell : row.cells) {
      if (cell.content != nullptr) return cell.row;
    }
    return -1;
  }

  std::string calls;
  std::string stopAt;
  int stopAfter = 0;
};

// Puts a table between two text paragraphs, with a second table inside its last cell, to show that
// tables are read through the ordinary list path at both levels.
TEST_F(HtmlTable, ReadsAsAParagraphOfTheList) {
  ParaListSpec list = layout_testing::ListOf({layout_testing::TextParagraph({u"before"})});
  HtmlTableRecord inner = Grid(1, 1, {CellAt(0, 0, Text({u"deep"}))});
  list.entries.push_back(vestamar::test::htmlTableEntry(Grid(1, 2, {CellAt(0, 0), CellAt(0, 1, ListHolding(inner))})));
  list.entries.push_back(vestamar::test::paragraphEntry(layout_testing::TextParagraph({u"after"})));
  // The count is a field of its own, so it is brought up by hand to match the entries: one
  // paragraph, the table, and the paragraph after it.
  list.count = 3;
  vestamar::test::ByteWriter w;
  vestamar::test::writeParaList(w, list);
  const RecordBytes bytes = w.take();
  layout_testing::RunStream data(bytes);
  CParaList read(data.file, &fixture.formats, &fixture.styles, &title, nullptr, 0);

  EXPECT_EQ(static_cast<io::offset_t>(bytes.size()), data.file.position());
  ASSERT_EQ(3u, read.GetCount());
  // The object type does not tell a table from other paragraphs, as the check two lines on shows,
  // so the test identifies it with dynamic_cast.
  auto* table = dynamic_cast<Table*>(read.GetAt(1));
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(MFCObjectType::Para, table->GetObjectType()) << "tables answer the paragraph kind";
  EXPECT_EQ(nullptr, dynamic_cast<Table*>(read.GetAt(2)));
  // The paragraph behind the table reads correctly only if the table consumed exactly its own
  // bytes.
  EXPECT_EQ(u"after", FirstText(read.GetAt(2)));
  const CParaList* nested = table->GetRows()[0].cells[1].content.get();
  ASSERT_NE(nullptr, nested);
  EXPECT_NE(nullptr, dynamic_cast<Table*>(nested->GetAt(0)));
}

// A grid may have positions but no cells at all. The rows and positions still exist, and the
// length is 1 because no row adds any text.
TEST_F(HtmlTable, GridWithoutCells) {
  const auto table = Read(Grid(2, 3));
  EXPECT_EQ(1, table->m_nLength);
  EXPECT_EQ(1, table->m_nIndexLength);
  // Starting from -1 makes sure the results really come from GetGridSize, which writes through its
  // reference parameters.
  std::int32_t rows = -1;
  std::int32_t cols = -1;
  table->GetGridSize(rows, cols);
  EXPECT_EQ(2, rows);
  EXPECT_EQ(3, cols);
  for (const Table::Row& row : table->GetRows()) {
    ASSERT_EQ(3u, row.cells.size());
    for (const Table::Cell& cell : row.cells) {
      EXPECT_EQ(0, cell.occupied);
      EXPECT_EQ(nullptr, cell.content);
      // A position that no cell reaches has a span of -1, which no readable cell can have, as
      // stored spans below 1 are refused.
      EXPECT_EQ(-1, cell.rowSpan);
    }
  }
  Transcript forward;
  EXPECT_TRUE(table->WalkCells(&forward));
  // Rows are begun and ended even when they hold no content. Both are labelled -1 here, which is
  // why the forward and backward transcripts come out the same.
  EXPECT_EQ("B-1 E-1 B-1 E-1 F ", forward.calls);
  Transcript backward;
  EXPECT_TRUE(table->WalkCellsBackward(&backward));
  EXPECT_EQ(forward.calls, backward.calls);
  EXPECT_EQ(nullptr, table->LastParagraph());
  // With no cell to declare a width, all three columns are left to automatic sizing.
  EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2}), table->GetLayoutData().autoColumns);

  // Zero rows with five columns: the grid size takes its columns from the first row and so gives
  // 0, while the layout data keeps the stored 5.
  const auto none = Read(Grid(0, 5));
  none->GetGridSize(rows, cols);
  EXPECT_EQ(0, rows);
  EXPECT_EQ(0, cols) << "no first row to count";
  EXPECT_EQ(5u, none->GetLayoutData().colCount);
  EXPECT_EQ(nullptr, none->LastParagraph());
  EXPECT_EQ(nullptr, none->GetLastTextPara());
}

// Uses extreme values to pin down which header fields are signed. Spacing and border width keep
// their minus sign, while width, top padding and border style read 0xFFFF as 65535.
TEST_F(HtmlTable, HeaderFieldsAsStored) {
  HtmlTableRecord record = Grid(1, 1);
  record.flags = 0x00010243;
  record.spacingH = -2;
  record.spacingV = 45;
  record.width = 0xFFFF;
  record.height = 720;
  record.paddingTop = 0xFFFF;  // unsigned
  // The record stores these three as left, bottom, right, apart from the top. CRect runs left,
  // top, right, bottom, so the expected rectangle is {-1, 65535, 8, 7}.
  record.padding = {-1, 7, 8};
  record.borders[Table::kRight] = Border(-5, 0xFFFF, 0x00112233);
  const auto table = Read(record);
  const Table::TableStyle& style = table->GetTableStyle();
  EXPECT_EQ(0x00010243u, style.flags);
  EXPECT_EQ(-2, style.spacingH);
  EXPECT_EQ(45, style.spacingV);
  EXPECT_EQ(65535, style.width);
  EXPECT_EQ(720, style.height);
  EXPECT_EQ((CRect{-1, 65535, 8, 7}), style.padding);
  EXPECT_EQ(-5, style.borders[Table::kRight].width);
  EXPECT_EQ(0xFFFFu, style.borders[Table::kRight].style);
  EXPECT_EQ(0x00112233u, style.borders[Table::kRight].colour);
  EXPECT_EQ(1, style.borders[Table::kRight].drawn);
  EXPECT_EQ(0, style.borders[Table::kRight].derived);
}

// A cell at row 0, column 1 that spans 2 rows and 3 columns fills six positions. Each of them
// repeats its place, spans, flags, size and background, but content, padding and borders stay with
// the first position alone.
TEST_F(HtmlTable, SpanCoversItsPositionsOnce) {
  HtmlCellRecord wide = CellAt(0, 1, Text({u"abc"}), 2, 3);
  wide.flags = 0x2;
  wide.width = 100;
  wide.height = 200;
  wide.background = 0xFF;
  // Cell padding is stored as top, left, bottom, right, another order than the table's own
  // padding. {1, 2, 3, 4} therefore becomes the CRect {2, 1, 4, 3}.
  wide.padding = {1, 2, 3, 4};
  wide.borders[Table::kTop] = Border(15, Table::kBorderSolid);
  HtmlTableRecord record = Grid(3, 4, {wide, CellAt(2, 0, Text({u"xy"}))});
  record.flags = 0x43;  // separate borders: the stored borders stay
  const auto table = Read(record);

  int occupied = 0;
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 4; ++c) {
      const Table::Cell& cell = table->GetRows()[r].cells[c];
      const bool inWide = r < 2 && c >= 1;
      const bool first = r == 0 && c == 1;
      occupied += cell.occupied;
      EXPECT_EQ(inWide || (r == 2 && c == 0), cell.occupied != 0) << r << "," << c;
      EXPECT_EQ(first || (r == 2 && c == 0), cell.content != nullptr) << r << "," << c;
      if (!inWide) continue;
      EXPECT_EQ(0, cell.row);
      EXPECT_EQ(1, cell.col);
      EXPECT_EQ(2, cell.rowSpan);
      EXPECT_EQ(3, cell.colSpan);
      EXPECT_EQ(0x2u, cell.flags);
      EXPECT_EQ(100, cell.width);
      EXPECT_EQ(200, cell.height);
      EXPECT_EQ(0xFFu, cell.background);
      // Covered positions keep a padding of 30 on each side instead of taking the cell's.
      EXPECT_EQ(first ? (CRect{2, 1, 4, 3}) : (CRect{30, 30, 30, 30}), cell.style.padding);
      EXPECT_EQ(first ? 15 : 0, cell.style.borders[Table::kTop].width);
    }
  }
  // Six positions from the wide cell and one from the cell at (2,0).
  EXPECT_EQ(7, occupied);
  EXPECT_FALSE(table->GetRows()[2].cells[3].HasBackground());

  Transcript walk;
  EXPECT_TRUE(table->WalkCells(&walk));
  // Row 1 consists of covered positions and one empty one, so it is begun and ended without a
  // visit, and the spanning cell is met once, in row 0.
  EXPECT_EQ("B0 (0,1) E0 B-1 E-1 B2 (2,0) E2 F ", walk.calls);
  // Each cell's text counts its characters plus one for the paragraph: "abc" gives 4 and "xy"
  // gives 3. The table adds 1 of its own, making 8. A spanning cell counts only in the row where
  // it starts, so row 1 has 0.
  EXPECT_EQ(1 + 4 + 3, table->m_nLength);
  EXPECT_EQ(4, table->GetRows()[0].textLength);
  EXPECT_EQ(0, table->GetRows()[1].textLength);
  EXPECT_EQ(3, table->GetRows()[2].textLength);
}

// Reading a table adds bit 0x20 to the title's flags only when bit 0x10 is already set. Other bits
// are left alone: 0x11 becomes 0x31, and 0 stays 0.
TEST_F(HtmlTable, TitleSurveyingContentLearnsOfTables) {
  struct Case {
    std::uint32_t before;
    std::uint32_t after;
  };
  for (const Case c : {Case{0x10, 0x30}, Case{0x11, 0x31}, Case{0x0, 0x0}, Case{0x20, 0x20}}) {
    title.flags = c.before;
    // The table itself is dropped at once; what matters is the effect of the read on the title.
    Read(Grid(1, 1, {CellAt(0, 0)}));
    EXPECT_EQ(c.after, title.flags) << c.before;
  }
}

// Two cells one above the other: the upper one's bottom border against the
// lower one's top border.
TEST_F(HtmlTable, AdjacentBordersMerge) {
  // What one side should look like after the merge. derived marks a side whose value was settled
  // by the merge and not by its own record, and drawn marks a side that paints.
  struct Side {
    std::int16_t width;
    std::uint32_t style;
    std::uint8_t derived;
    std::uint8_t drawn;
  };
  struct Case {
    const char* name;
    HtmlBorderRecord upper;
    HtmlBorderRecord lower;
    Side upperAfter;
    Side lowerAfter;
  };
  // Hidden is decided first, then width, then style. The winner keeps its value and is drawn, and
  // the loser takes over width and style, becomes derived and is not drawn. With hidden, both
  // sides end up derived and undrawn. In a full tie, or when a none border meets a narrower one,
  // both sides stay as stored and both are drawn.
  const Case cases[] = {
      {"double beats solid", Border(20, Table::kBorderSolid), Border(20, Table::kBorderDouble),
       {20, Table::kBorderDouble, 1, 0}, {20, Table::kBorderDouble, 0, 1}},
      {"double beats solid, other way", Border(20, Table::kBorderDouble), Border(20, Table::kBorderSolid),
       {20, Table::kBorderDouble, 0, 1}, {20, Table::kBorderDouble, 1, 0}},
      {"wider wins over style", Border(40, Table::kBorderInset), Border(20, Table::kBorderDouble),
       {40, Table::kBorderInset, 0, 1}, {40, Table::kBorderInset, 1, 0}},
      {"hidden wins over width", Border(0, Table::kBorderHidden), Border(60, Table::kBorderSolid),
       {0, Table::kBorderHidden, 1, 0}, {0, Table::kBorderHidden, 1, 0}},
      {"a tie keeps both", Border(20, Table::kBorderSolid, 0xFF), Border(20, Table::kBorderSolid, 0xFF00),
       {20, Table::kBorderSolid, 0, 1}, {20, Table::kBorderSolid, 0, 1}},
      {"none gives nothing and takes nothing narrower", Border(30, Table::kBorderNone),
       Border(10, Table::kBorderDotted), {30, Table::kBorderNone, 0, 1}, {10, Table::kBorderDotted, 0, 1}},
  };
  for (const Case& c : cases) {
    HtmlCellRecord upper = CellAt(0, 0);
    upper.borders[Table::kBottom] = c.upper;
    HtmlCellRecord lower = CellAt(1, 0);
    // Only the two touching sides get a border, so the outcome cannot come from any other pair.
    lower.borders[Table::kTop] = c.lower;
    const auto table = Read(Grid(2, 1, {upper, lower}));
    const Table::Border& u = table->GetRows()[0].cells[0].style.borders[Table::kBottom];
    const Table::Border& l = table->GetRows()[1].cells[0].style.borders[Table::kTop];
    EXPECT_EQ(c.upperAfter.width, u.width) << c.name;
    EXPECT_EQ(c.upperAfter.style, u.style) << c.name;
    EXPECT_EQ(c.upperAfter.derived, u.derived) << c.name;
    EXPECT_EQ(c.upperAfter.drawn, u.drawn) << c.name;
    EXPECT_EQ(c.lowerAfter.width, l.width) << c.name;
    EXPECT_EQ(c.lowerAfter.style, l.style) << c.name;
    EXPECT_EQ(c.lowerAfter.derived, l.derived) << c.name;
    EXPECT_EQ(c.lowerAfter.drawn, l.drawn) << c.name;
  }
}

// With merged borders, cells on the rim also compete with the table's border. Unlike a cell that
// loses to its neighbour, a rim cell that loses to the table is both derived and drawn, because no
// other cell would paint that line.
TEST_F(HtmlTable, EdgeCellsTakeAndDrawTheTableBorder) {
  HtmlCellRecord left = CellAt(0, 0);
  left.borders[Table::kTop] = Border(10, Table::kBorderSolid);
  left.borders[Table::kLeft] = Border(21, Table::kBorderSolid);
  HtmlCellRecord right = CellAt(0, 1);
  right.borders[Table::kTop] = Border(50, Table::kBorderDouble);
  right.borders[Table::kRight] = Border(80, Table::kBorderNone);  // takes no space
  HtmlTableRecord record = Grid(1, 2, {left, right});
  record.borders[Table::kTop] = Border(30, Table::kBorderSolid);
  record.borders[Table::kBottom] = Border(6, Table::kBorderDashed, 0xABCDEF);
  const auto table = Read(record);

  const Table::Cell& a = table->GetRows()[0].cells[0];
  const Table::Cell& b = table->GetRows()[0].cells[1];
  // The table's 30 beats this cell's 10, while the right-hand cell's 50 beats the table's 30 and
  // stays its own.
  EXPECT_EQ(30, a.style.borders[Table::kTop].width);
  EXPECT_EQ(1, a.style.borders[Table::kTop].derived);
  EXPECT_EQ(1, a.style.borders[Table::kTop].drawn) << "the edge cell draws the table's border";
  EXPECT_EQ(50, b.style.borders[Table::kTop].width);
  EXPECT_EQ(0, b.style.borders[Table::kTop].derived);
  // Neither cell declares a bottom border, so both take the table's, colour included.
  for (const Table::Cell* cell : {&a, &b}) {
    EXPECT_EQ(0xABCDEFu, cell->style.borders[Table::kBottom].colour);
    EXPECT_EQ(1, cell->style.borders[Table::kBottom].drawn);
  }
  const CRect& edge = table->GetLayoutData().edgeHalfBorder;
  // Each edge holds half of the widest border along it, rounded down: top 50 / 2 = 25, bottom 6 /
  // 2 = 3, left 21 / 2 = 10. The right edge is 0, since a none border counts for nothing even at
  // width 80.
  EXPECT_EQ(25, edge.top);
  EXPECT_EQ(3, edge.bottom);
  EXPECT_EQ(10, edge.left);
  EXPECT_EQ(0, edge.right);
  EXPECT_EQ((CRect{}), table->GetLayoutData().tableBorder) << "kept only with separate borders";
  // Left 21 / 2 = 10, top 30 / 2 = 15, bottom 6 / 2 = 3. The right side faces the other cell, and
  // neither declares a border there.
  EXPECT_EQ((CRect{10, 15, 0, 3}), a.style.borderSpace) << "half of what counts";
  EXPECT_EQ((CRect{0, 25, 0, 3}), b.style.borderSpace);
}

// The counterpart to merging: the same solid and double pair that would merge at equal width keeps
// both styles here, and space is counted in full instead of halved.
TEST_F(HtmlTable, SeparateBordersMergeNothing) {
  HtmlCellRecord upper = CellAt(0, 0);
  upper.borders[Table::kBottom] = Border(20, Table::kBorderSolid);
  upper.borders[Table::kLeft] = Border(9, Table::kBorderGroove);
  HtmlCellRecord lower = CellAt(1, 0);
  lower.borders[Table::kTop] = Border(20, Table::kBorderDouble);
  HtmlTableRecord record = Grid(2, 1, {upper, lower});
  // Bit 0x2 selects separate borders; the 0x43 used in the span test contains it as well.
  record.flags = 0x2;
  record.borders[Table::kTop] = Border(30, Table::kBorderSolid);
  record.borders[Table::kLeft] = Border(40, Table::kBorderHidden);
  const auto table = Read(record);

  const Table::Cell& u = table->GetRows()[0].cells[0];
  const Table::Cell& l = table->GetRows()[1].cells[0];
  EXPECT_EQ(Table::kBorderSolid, u.style.borders[Table::kBottom].style);
  EXPECT_EQ(0, u.style.borders[Table::kBottom].derived);
  EXPECT_EQ(Table::kBorderNone, u.style.borders[Table::kTop].style) << "the table's border stays its own";
  EXPECT_EQ(Table::kBorderDouble, l.style.borders[Table::kTop].style);
  EXPECT_EQ((CRect{}), table->GetLayoutData().edgeHalfBorder);
  EXPECT_EQ((CRect{9, 0, 0, 20}), u.style.borderSpace) << "the full widths";
  // The top counts its full 30, while the hidden left border counts 0 despite its stored width of
  // 40.
  EXPECT_EQ((CRect{0, 30, 0, 0}), table->GetLayoutData().tableBorder) << "hidden takes no space";
}

// Declared cell widths sort columns into percent, fixed and automatic. Flag 0x80 marks the width
// as a percentage and 0x100 as twips; without either, the stored width is ignored and the column
// keeps -1.
TEST_F(HtmlTable, DeclaredWidthsClassifyColumns) {
  const auto declared = [](std::int16_t row, std::int16_t col, std::uint32_t flags, std::uint16_t width,
                           std::int16_t colSpan = 1) {
    HtmlCellRecord cell = CellAt(row, col, Text({u"a"}), 1, colSpan);
    cell.flags = flags;
    cell.width = width;
    return cell;
  };
  struct Case {
    const char* name;
    std::uint16_t cols;
    std::vector<HtmlCellRecord> cells;
    std::vector<std::int32_t> widths;
    std::vector<std::int32_t> percent;
    std::vector<std::int32_t> fixed;
    std::vector<std::int32_t> automatic;
  };
  // Spans divide their width evenly and drop the remainder: 50 over three columns gives 16 each,
  // 3001 over two gives 1500. Only the first column of a span joins the percent or fixed list; the
  // others stay automatic although they hold a share. Once a column has one kind of width, the
  // other kind is ignored, and between two twips values the larger one stays.
  const Case cases[] = {
      {"a percentage shared over three columns", 3, {declared(0, 0, 0x80, 50, 3)}, {16, 16, 16}, {0}, {}, {1, 2}},
      {"a percent column ignores twips", 1, {declared(0, 0, 0x80, 30), declared(1, 0, 0x100, 2000)}, {30}, {0}, {},
       {}},
      {"twips keep the larger", 1, {declared(0, 0, 0x100, 1000), declared(1, 0, 0x100, 800)}, {1000}, {}, {0}, {}},
      {"twips grow", 1, {declared(0, 0, 0x100, 1000), declared(1, 0, 0x100, 1500)}, {1500}, {}, {0}, {}},
      {"a percentage after twips is ignored", 1, {declared(0, 0, 0x100, 1000), declared(1, 0, 0x80, 40)}, {1000},
       {}, {0}, {}},
      {"a twips span fixes its first column", 2, {declared(0, 0, 0x100, 3001, 2)}, {1500, 1500}, {}, {0}, {1}},
      {"no declaration", 2, {declared(0, 0, 0x1, 700), declared(0, 1, 0x200, 700)}, {-1, -1}, {}, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    // Two rows let a second cell declare a width for the same column, so the table shows what
    // happens when declarations disagree.
    const auto table = Read(Grid(2, c.cols, c.cells));
    const Table::LayoutData& layout = table->GetLayoutData();
    // Comparing the widths as a whole vector also checks the number of columns.
    std::vector<std::int32_t> widths;
    for (const Table::Column& column : layout.columns) widths.push_back(column.width);
    EXPECT_EQ(c.widths, widths) << c.name;
    EXPECT_EQ(c.percent, layout.percentColumns) << c.name;
    EXPECT_EQ(c.fixed, layout.fixedColumns) << c.name;
    EXPECT_EQ(c.automatic, layout.autoColumns) << c.name;
    for (const std::int32_t j : c.automatic) EXPECT_TRUE(layout.columns[static_cast<std::size_t>(j)].automatic);
  }
}

// Counts are added up over all paragraphs of a cell, then reduced to one minimum per row and one
// flag for the table.
TEST_F(HtmlTable, CountsMarginReferencesPerRow) {
  const auto paragraph = [](int references) {
    vestamar::test::ParagraphSpec record = layout_testing::TextParagraph({u"x"});
    for (int i = 0; i < references; ++i) record.runs.push_back(vestamar::test::marginReferenceRun());
    return record;
  };
  // One reference in the first paragraph and two in the second make 3 for the cell.
  HtmlCellRecord three = CellAt(0, 0, layout_testing::ListOf({paragraph(1), paragraph(2)}));
  HtmlCellRecord five = CellAt(0, 1, layout_testing::ListOf({paragraph(5)}));
  HtmlCellRecord none = CellAt(0, 2, layout_testing::ListOf({paragraph(0)}));
  HtmlCellRecord later = CellAt(1, 0, layout_testing::ListOf({paragraph(0)}));
  const auto table = Read(Grid(2, 3, {three, five, none, later}));
  const Table::Row& first = table->GetRows()[0];
  EXPECT_EQ(3, first.cells[0].marginRefCount);
  EXPECT_EQ(5, first.cells[1].marginRefCount);
  EXPECT_EQ(0, first.cells[2].marginRefCount);
  // The cells hold 3, 5 and 0. The 0 is left out of the minimum, so the row gives 3; a plain
  // minimum would give 0 and look like a row without references.
  EXPECT_EQ(3, first.minMarginRefs) << "the fewest among the cells that have any";
  EXPECT_EQ(0, table->GetRows()[1].minMarginRefs);
  EXPECT_TRUE(table->GetLayoutData().hasMarginRefs);

  EXPECT_FALSE(Read(Grid(2, 1, {later}))->GetLayoutData().hasMarginRefs);
}

// The cells are stored out of order, (1,1) first, so the expected transcripts show that a walk
// follows the grid and not the record.
TEST_F(HtmlTable, WalksVisitContentCellsInOrder) {
  // Row 1 has an empty position at column 0.
  const auto table = Read(Grid(2, 2, {CellAt(1, 1), CellAt(0, 0), CellAt(0, 1)}));
  Transcript forward;
  EXPECT_TRUE(table->WalkCells(&forward));
  EXPECT_EQ("B0 (0,0) (0,1) E0 B1 (1,1) E1 F ", forward.calls);
  Transcript backward;
  EXPECT_TRUE(table->WalkCellsBackward(&backward));
  // Going backward reverses the rows and the cells within them, but a row's begin call still comes
  // before its cells and its end call after them.
  EXPECT_EQ("B1 (1,1) E1 B0 (0,1) (0,0) E0 F ", backward.calls);
  // A walk without a walker counts as completed.
  EXPECT_TRUE(table->WalkCells(nullptr));
  EXPECT_TRUE(table->WalkCellsBackward(nullptr));

  struct Stop {
    const char* hook;
    int after;
    const char* forward;
    const char* backward;
  };
  // One case for each hook. A false answer ends the walk at once: no end call for the open row and
  // no finish call follow. Refusing in the finish call leaves a full transcript, yet the walk
  // still reports false.
  const Stop stops[] = {
      {"B", 2, "B0 (0,0) (0,1) E0 B1 ", "B1 (1,1) E1 B0 "},
      {"V", 2, "B0 (0,0) (0,1) ", "B1 (1,1) E1 B0 (0,1) "},
      {"E", 1, "B0 (0,0) (0,1) E0 ", "B1 (1,1) E1 "},
      {"F", 1, "B0 (0,0) (0,1) E0 B1 (1,1) E1 F ", "B1 (1,1) E1 B0 (0,1) (0,0) E0 F "},
  };
  for (const Stop& stop : stops) {
    // note counts stopAfter down, so each direction needs a fresh transcript.
    Transcript f;
    f.stopAt = stop.hook;
    f.stopAfter = stop.after;
    EXPECT_FALSE(table->WalkCells(&f)) << stop.hook;
    EXPECT_EQ(stop.forward, f.calls) << stop.hook;
    Transcript b;
    b.stopAt = stop.hook;
    b.stopAfter = stop.after;
    EXPECT_FALSE(table->WalkCellsBackward(&b)) << stop.hook;
    EXPECT_EQ(stop.backward, b.calls) << stop.hook;
  }
}

// The search stays in the last row and goes from right to left, passing over cells without a
// paragraph to offer. It enters nested tables, and it does not fall back to the row above.
TEST_F(HtmlTable, LastParagraphOfTheLastRow) {
  // The last cell's list is empty: its neighbour answers.
  const auto emptyLast =
      Read(Grid(2, 3, {CellAt(0, 2, Text({u"above"})), CellAt(1, 0, Text({u"a", u"b"})), CellAt(1, 2, Text({}))}));
  const CParaList& left = *emptyLast->GetRows()[1].cells[0].content;
  // Column 2 has an empty list and column 1 has no cell, so column 0 answers with its second
  // paragraph, "b". The text in row 0 is not considered.
  EXPECT_EQ(left.GetAt(1), emptyLast->LastParagraph());

  // Nested: the inner table's last cell answers, also for the list holding
  // the outer table.
  HtmlTableRecord inner = Grid(1, 2, {CellAt(0, 0), CellAt(0, 1, Text({u"inner"}))});
  const auto nested = Read(Grid(1, 2, {CellAt(0, 0), CellAt(0, 1, ListHolding(inner))}));
  auto* innerTable = dynamic_cast<Table*>(nested->GetRows()[0].cells[1].content->GetAt(0));
  ASSERT_NE(nullptr, innerTable);
  // Comparing pointers, not text, proves that the answer is the inner table's own paragraph.
  CPara* expected = innerTable->GetRows()[0].cells[1].content->GetAt(0);
  EXPECT_EQ(expected, nested->LastParagraph());
  ParaListSpec holding = ListHolding(Grid(1, 2, {CellAt(0, 0), CellAt(0, 1, ListHolding(inner))}));
  vestamar::test::ByteWriter w;
  vestamar::test::writeParaList(w, holding);
  layout_testing::RunStream data(w.take());
  const CParaList list(data.file, &fixture.formats, &fixture.styles, &title, nullptr, 0);
  // Here the search starts at a list and has to pass through two tables to reach the text.
  ASSERT_NE(nullptr, list.GetLastTextPara());
  EXPECT_EQ(u"inner", FirstText(list.GetLastTextPara()));

  // The last row's only content comes from a span above: no cell of the
  // last row has content.
  EXPECT_EQ(nullptr, Read(Grid(2, 1, {CellAt(0, 0, Text({u"tall"}), 2, 1)}))->LastParagraph());
}

// Each record breaks one rule of the grid, and the error text must name that rule, so a record
// refused for the wrong reason also fails the test.
TEST_F(HtmlTable, BrokenRecordsFail) {
  struct Case {
    const char* name;
    HtmlTableRecord record;
    std::uint32_t maxCells;
    const char* reason;
  };
  // Spans must be at least 1, and position plus span must stay within the grid: column 1 with span
  // 2 ends at 3 in a grid of 2. No position may be taken twice, so a 2 x 2 cell at (0,0) collides
  // with one at (1,1). The grid itself is limited by rows times columns: 2 x 3 is 6, above 5. The
  // product of 0xFFFF and 0xFFFF, 4294836225, no longer fits a signed 32-bit number.
  const Case cases[] = {
      {"row span 0", Grid(2, 2, {CellAt(0, 0, Text({u"a"}), 0, 1)}), 100, "a span below 1"},
      {"column span 0", Grid(2, 2, {CellAt(0, 0, Text({u"a"}), 1, 0)}), 100, "a span below 1"},
      {"negative span", Grid(2, 2, {CellAt(0, 0, Text({u"a"}), -1, 1)}), 100, "a span below 1"},
      {"row outside", Grid(2, 2, {CellAt(2, 0)}), 100, "outside a grid of 2 x 2"},
      {"span past the last column", Grid(2, 2, {CellAt(0, 1, Text({u"a"}), 1, 2)}), 100, "outside"},
      {"span past the last row", Grid(2, 2, {CellAt(1, 0, Text({u"a"}), 2, 1)}), 100, "outside"},
      {"negative column", Grid(2, 2, {CellAt(0, -1)}), 100, "outside"},
      {"overlap", Grid(2, 2, {CellAt(0, 0, Text({u"a"}), 2, 2), CellAt(1, 1)}), 100, "over another cell"},
      {"one place twice", Grid(2, 2, {CellAt(0, 1), CellAt(0, 1)}), 100, "over another cell"},
      {"a grid above the title's limit", Grid(2, 3), 5, "a table of 2 x 3 cells, more than 5"},
      {"a grid above the default limit", Grid(0xFFFF, 0xFFFF), ITitle::kDefaultMaxTableCells, "more than 65536"},
  };
  for (const Case& c : cases) {
    // The title is shared by all the cases, so the limit is set anew for each one.
    title.maxCells = c.maxCells;
    // Read inside a list, after a paragraph and with cells before the bad
    // one, so that a leak of what was read would show.
    ParaListSpec list = layout_testing::ListOf({layout_testing::TextParagraph({u"kept?"})});
    list.entries.push_back(vestamar::test::htmlTableEntry(c.record));
    list.count = 2;
    vestamar::test::ByteWriter w;
    vestamar::test::writeParaList(w, list);
    layout_testing::RunStream data(w.take());
    try {
      CParaList read(data.file, &fixture.formats, &fixture.styles, &title, nullptr, 0);
      // Reached only when the constructor did not throw, meaning the broken record was accepted.
      ADD_FAILURE() << c.name << ": read";
    } catch (const ArticleRecordError& error) {
      EXPECT_NE(std::string::npos, error.description().find(c.reason)) << c.name << ": " << error.description();
    }
  }
}

// The header promises more cells than the entry carries, so the reader must run into the end of
// the data and report that, both for a count one too high and for the largest 16-bit count.
TEST_F(HtmlTable, ACellCountTheBytesCannotHold) {
  HtmlTableRecord record = Grid(1, 1, {CellAt(0, 0)});
  record.cellCount = 2;
  EXPECT_THROW(Read(record), io::OverrunError);
  record.cellCount = 0xFFFF;
  record.withContents = false;
  EXPECT_THROW(Read(record), io::OverrunError);
}

// Cuts one entry at each possible length, from no bytes to one short of the whole, and expects an
// exception from the io family each time.
TEST_F(HtmlTable, EveryTruncationFails) {
  // The margin-reference run puts a second run kind into the nested cell, so some cuts fall inside
  // or next to it.
  vestamar::test::ParagraphSpec withReference = layout_testing::TextParagraph({u"ab"});
  withReference.runs.push_back(vestamar::test::marginReferenceRun());
  HtmlTableRecord inner = Grid(1, 1, {CellAt(0, 0, layout_testing::ListOf({withReference}))});
  const RecordBytes whole = vestamar::test::htmlTableEntry(
      Grid(2, 2, {CellAt(0, 0, Text({u"one", u"two"}), 1, 2), CellAt(1, 1, ListHolding(inner))}));
  // The complete entry must read first; otherwise the failures below could come from the record
  // and not from the cut.
  ASSERT_NE(nullptr, ReadEntry(whole));
  for (std::size_t size = 0; size < whole.size(); ++size) {
    layout_testing::RunStream data(RecordBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_THROW(CreatePara(data.file, &fixture.styles, &fixture.formats, &title, nullptr, 0), io::Exception)
        << size << " of " << whole.size();
  }
}

// Checks both sides of the nesting limit: the deepest permitted table reads, one level more is
// refused, and the refusal has no effect on later reads.
TEST_F(HtmlTable, NestingIsBounded) {
  const auto nestedTo = [](int depth) {
    HtmlTableRecord table = Grid(1, 1, {CellAt(0, 0, Text({u"core"}))});
    // Starts at 1 because the innermost table is already the first level: a depth of 3 wraps it
    // twice. The new table is built around the old one before the assignment replaces it.
    for (int i = 1; i < depth; ++i) table = Grid(1, 1, {CellAt(0, 0, ListHolding(table))});
    return vestamar::test::htmlTableEntry(table);
  };
  const auto deepest = ReadEntry(nestedTo(Table::kMaxNesting));
  ASSERT_NE(nullptr, deepest);
  // Finding the innermost text shows that all levels were really read, not just the outer ones.
  EXPECT_EQ(u"core", FirstText(deepest->LastParagraph()));

  // One level past the limit of 32 that the error text names.
  layout_testing::RunStream data(nestedTo(Table::kMaxNesting + 1));
  try {
    CreatePara(data.file, &fixture.styles, &fixture.formats, &title, nullptr, 0);
    ADD_FAILURE() << "read";
  } catch (const ArticleRecordError& error) {
    EXPECT_NE(std::string::npos, error.description().find("nested deeper than 32")) << error.description();
  }
  // The failed read left the nesting count where it was.
  EXPECT_NE(nullptr, ReadEntry(nestedTo(Table::kMaxNesting)));
}

}  // namespace html_table_para_test

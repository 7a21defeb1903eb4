// Writes HTML table records into <folder>/html_table as the starting corpus
// of the table fuzz program (the record after its kind): an empty grid,
// spans, merged and separate borders, declared column widths, margin
// references in a side-by-side row, a nested table and broken records. The
// same tables go into <folder>/article_record inside articles, for the
// article record program.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/article_record_writer.h"
#include "support/byte_writer.h"
#include "support/files.h"
#include "support/html_table_record_writer.h"
#include "support/run_record_writer.h"

namespace {

using namespace vestamar::test;

// Builds HTML tables from the inside out: text runs go into paragraphs, paragraphs into lists,
// lists into cells and cells into tables. Record then serialises a table alone for the html_table
// folder, while InArticle puts it into an article body for article_record. The broken seeds start
// from a table made by the same functions and have one or two fields changed, or a cell added,
// just before writing, so the rest of each record stays as it was.
RecordBytes TableText(const std::u16string& text) {
  ByteWriter w;
  TextRunSpec record;
  record.text = text;
  writeTextRun(w, record);
  return w.take();
}

// A paragraph of text pieces with a margin reference before each.
ParagraphSpec Referenced(const std::vector<std::u16string>& pieces) {
  ParagraphSpec record;
  // Starts at 1 and adds one more for each margin reference, so "And God said", with 12
  // characters, gives 14. The same text from Words, which has no reference, gives 13.
  std::size_t length = 1;
  for (const std::u16string& piece : pieces) {
    record.runs.push_back(marginReferenceRun());
    record.runs.push_back(TableText(piece));
    length += piece.size() + 1;
  }
  record.length = static_cast<std::uint16_t>(length);
  return record;
}

// Keeps totalLength equal to the sum of the paragraph lengths, so each paragraph's length must be
// set before it is passed in.
ParaListSpec ListOfParagraphs(const std::vector<ParagraphSpec>& paragraphs) {
  ParaListSpec list;
  for (const ParagraphSpec& paragraph : paragraphs) {
    list.entries.push_back(paragraphEntry(paragraph));
    list.totalLength += paragraph.length;
  }
  return list;
}

// The length is one more than the text, so "notes" gives 6, for the paragraph and for the list's
// total alike.
ParaListSpec Words(const std::u16string& text) {
  ParagraphSpec record;
  record.runs = {TableText(text)};
  record.length = static_cast<std::uint16_t>(text.size() + 1);
  return ListOfParagraphs({record});
}

// The row span comes before the column span: 1, 3 at the end of a call means one row high and
// three columns wide.
HtmlCellRecord TableCell(std::int16_t row, std::int16_t col, ParaListSpec content, std::int16_t rowSpan = 1,
                       std::int16_t colSpan = 1) {
  return vestamar::test::htmlCell(row, col, std::move(content), rowSpan, colSpan);
}

RecordBytes Record(const HtmlTableRecord& record) {
  ByteWriter w;
  writeHtmlTable(w, record);
  return w.take();
}

// Side by side: two versions of three verses, each verse after a margin
// reference, a third column without references.
HtmlTableRecord SideBySide() {
  HtmlTableRecord record;
  record.rows = 1;
  record.cols = 3;
  // The first cell spreads three margin references over two paragraphs, the second has four in a
  // single paragraph and the third has none, so the columns do not match paragraph by paragraph.
  record.cells = {
      TableCell(0, 0, ListOfParagraphs({Referenced({u"In the beginning God created", u"And the earth"}),
                                        Referenced({u"And God said"})})),
      TableCell(0, 1, ListOfParagraphs({Referenced({u"Im Anfang", u"Und die Erde war wüst und leer", u"Und Gott",
                                                    u"sprach"})})),
      TableCell(0, 2, Words(u"notes")),
  };
  return record;
}

// Main passes 0x41 for merged and 0x43 for separate borders, so bit 0x02 is the only difference
// between those two seeds. The heading cell fills the first row, and the second row has cells in
// columns 0 and 2, leaving column 1 without one.
HtmlTableRecord Bordered(std::uint32_t flags) {
  HtmlTableRecord record;
  record.flags = flags;
  record.rows = 2;
  record.cols = 3;
  record.borders = {HtmlBorderRecord{30, 4, 0x000000}, HtmlBorderRecord{20, 3, 0xFF0000}, HtmlBorderRecord{10, 2, 0},
                  HtmlBorderRecord{40, 7, 0x00FF00}};
  HtmlCellRecord wide = TableCell(0, 0, Words(u"head"), 1, 3);
  wide.borders = {HtmlBorderRecord{20, 4, 0}, HtmlBorderRecord{20, 3, 0}, HtmlBorderRecord{20, 5, 0},
                  HtmlBorderRecord{0, 2, 0}};
  wide.background = 0x00E0E0E0;
  HtmlCellRecord left = TableCell(1, 0, Words(u"left"));
  // Replaces one border of the cell; its other borders keep their defaults.
  left.borders[0] = HtmlBorderRecord{25, 6, 0};
  left.flags = 0x0004 | 0x0020;
  HtmlCellRecord right = TableCell(1, 2, Words(u"right"));
  right.borders[1] = HtmlBorderRecord{15, 10, 0};
  record.cells = {wide, left, right};
  return record;
}

// In this 2 by 4 grid, a covers columns 0 and 1 of the first row, b column 2, and d column 3
// through both rows. With c in column 0 of the second row, columns 1 and 2 there have no cell.
HtmlTableRecord Widths() {
  HtmlTableRecord record;
  record.flags = 0x0041 | 0x0100;
  record.width = 80;
  record.rows = 2;
  record.cols = 4;
  HtmlCellRecord percent = TableCell(0, 0, Words(u"a"), 1, 2);
  percent.flags = 0x80;
  percent.width = 50;
  HtmlCellRecord twips = TableCell(0, 2, Words(u"b"));
  twips.flags = 0x100;
  // There are 1440 twips to an inch.
  twips.width = 1440;
  // This cell declares a width for column 0, which the spanning cell above covers with a width of
  // its own. It also comes before the tall cell in the list, so the cells are not in row order.
  HtmlCellRecord later = TableCell(1, 0, Words(u"c"));
  later.flags = 0x100;
  later.width = 2000;
  HtmlCellRecord tall = TableCell(0, 3, Words(u"d"), 2, 1);
  tall.flags = 0x2 | 0x200;
  tall.height = 720;
  record.cells = {percent, twips, later, tall};
  return record;
}

// Only two diagonal cells of the outer grid are given, and the second holds the whole side-by-side
// table as the single entry of its list.
HtmlTableRecord Nested() {
  HtmlTableRecord inner = SideBySide();
  ParaListSpec holding;
  holding.entries.push_back(htmlTableEntry(inner));
  HtmlTableRecord outer;
  outer.rows = 2;
  outer.cols = 2;
  outer.cells = {TableCell(0, 0, Words(u"outer")), TableCell(1, 1, holding)};
  return outer;
}

// The table and a text paragraph after it, as an article's body.
RecordBytes InArticle(const HtmlTableRecord& record) {
  ArticleSpec article;
  // The body must be given a list before the arrow below can reach into it.
  article.body = ParaListSpec{};
  article.body->entries.push_back(htmlTableEntry(record));
  ParagraphSpec after;
  after.runs = {TableText(u"after the table")};
  // The text has 15 characters, and one more is added as in Words. The number is written by hand,
  // so it has to change with the text.
  after.length = 16;
  article.body->entries.push_back(paragraphEntry(after));
  return articleRecord(article);
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_html_table_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_html_table_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "html_table";
  const std::filesystem::path articles = std::filesystem::path(argv[1]) / "article_record";

  // Has a size of 2 by 3 but no cells at all.
  HtmlTableRecord empty;
  empty.rows = 2;
  empty.cols = 3;
  writeFile(folder / "empty_grid", Record(empty));
  writeFile(folder / "side_by_side", Record(SideBySide()));
  writeFile(folder / "merged_borders", Record(Bordered(0x41)));
  writeFile(folder / "separate_borders", Record(Bordered(0x43)));
  writeFile(folder / "column_widths", Record(Widths()));
  writeFile(folder / "nested", Record(Nested()));
  HtmlTableRecord overlap = Bordered(0x41);
  // The heading already spans columns 0 to 2 of the first row, so this cell claims a taken
  // position.
  overlap.cells.push_back(TableCell(0, 1, Words(u"over")));
  writeFile(folder / "overlap", Record(overlap));
  HtmlTableRecord zeroSpan = Widths();
  // Index 1 is the cell with the text b, whose column span was 1.
  zeroSpan.cells[1].colSpan = 0;
  writeFile(folder / "zero_span", Record(zeroSpan));
  HtmlTableRecord huge = SideBySide();
  // The table claims 65535 rows and columns, about 4.29 billion positions, while its list still
  // holds three cells.
  huge.rows = 0xFFFF;
  huge.cols = 0xFFFF;
  writeFile(folder / "huge_grid", Record(huge));
  HtmlTableRecord counted = SideBySide();
  // Announces 32767 cells where three are present.
  counted.cellCount = 0x7FFF;
  writeFile(folder / "cell_count", Record(counted));

  writeFile(articles / "html_table_side_by_side", InArticle(SideBySide()));
  writeFile(articles / "html_table_nested", InArticle(Nested()));
  writeFile(articles / "html_table_borders", InArticle(Bordered(0x41)));
  return 0;
}

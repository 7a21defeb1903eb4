/*
 * Builds the bytes of HTML table paragraphs. writeHtmlTable appends the header, the table's
 * fields, the cell records and the cells' paragraph lists to the caller's writer; htmlTableEntry
 * puts the kind in front and returns the bytes.
 */
#include "support/html_table_record_writer.h"

#include "support/run_record_writer.h"

namespace vestamar::test {

namespace {

void WriteBorders(ByteWriter& w, const HtmlBorders& borders) {
  for (const HtmlBorderRecord& border : borders) w.i16(border.width).u16(border.style).u32(border.colour);
}

}  // namespace

void writeHtmlTable(ByteWriter& w, const HtmlTableRecord& record) {
  writeParagraph(w, record.header);
  w.u16(record.unread);
  w.u32(record.flags);
  w.i16(record.spacingH).i16(record.spacingV);
  w.u16(record.width).u16(record.height);
  w.u16(record.paddingTop);
  for (const std::int16_t padding : record.padding) w.i16(padding);
  WriteBorders(w, record.borders);
  w.u16(record.rows).u16(record.cols);
  // Only the stored number changes: with two cells and a cellCount of 5, two records still follow.
  w.u16(record.cellCount.value_or(static_cast<std::uint16_t>(record.cells.size())));
  for (const HtmlCellRecord& cell : record.cells) {
    w.i16(cell.row).i16(cell.rowSpan).i16(cell.col).i16(cell.colSpan);
    w.u16(cell.width).u16(cell.height);
    w.u32(cell.flags).u32(cell.background);
    for (const std::int16_t padding : cell.padding) w.i16(padding);
    WriteBorders(w, cell.borders);
  }
  if (!record.withContents) return;
  // The lists follow all the cell records in the same order: for two cells, record 0, record 1,
  // list 0, list 1.
  for (const HtmlCellRecord& cell : record.cells) writeParaList(w, cell.content);
}

RecordBytes htmlTableEntry(const HtmlTableRecord& record) {
  ByteWriter w;
  w.u16(kHtmlTableParagraphKind);
  writeHtmlTable(w, record);
  return w.take();
}

RecordBytes marginReferenceRun(std::uint16_t flags) {
  ByteWriter w;
  RunHeaderSpec header;
  header.flags = flags;
  writeTabRun(w, kPositionedTabRunType, header);
  return w.take();
}

}  // namespace vestamar::test

#include "support/html_table_record_writer.h"

#include "support/run_record_writer.h"

namespace vestamar::test {

namespace {

void WriteBorders(ByteWriter& w, const HtmlBorders& borders) {
  for (const HtmlBorderSpec& border : borders) w.i16(border.width).u16(border.style).u32(border.colour);
}

}  // namespace

void writeHtmlTable(ByteWriter& w, const HtmlTableSpec& spec) {
  writeParagraph(w, spec.header);
  w.u16(spec.unread);
  w.u32(spec.flags);
  w.i16(spec.spacingH).i16(spec.spacingV);
  w.u16(spec.width).u16(spec.height);
  w.u16(spec.paddingTop);
  for (const std::int16_t padding : spec.padding) w.i16(padding);
  WriteBorders(w, spec.borders);
  w.u16(spec.rows).u16(spec.cols);
  w.u16(spec.cellCount.value_or(static_cast<std::uint16_t>(spec.cells.size())));
  for (const HtmlCellSpec& cell : spec.cells) {
    w.i16(cell.row).i16(cell.rowSpan).i16(cell.col).i16(cell.colSpan);
    w.u16(cell.width).u16(cell.height);
    w.u32(cell.flags).u32(cell.background);
    for (const std::int16_t padding : cell.padding) w.i16(padding);
    WriteBorders(w, cell.borders);
  }
  if (!spec.withContents) return;
  for (const HtmlCellSpec& cell : spec.cells) writeParaList(w, cell.content);
}

RecordBytes htmlTableEntry(const HtmlTableSpec& spec) {
  ByteWriter w;
  w.u16(kHtmlTableParagraphKind);
  writeHtmlTable(w, spec);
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

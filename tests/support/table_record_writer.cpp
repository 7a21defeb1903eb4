/*
 * Writes table records from the outside in: writeTable calls writeTableRow for each row, and that
 * calls writeTableCell for each cell, all appending to one ByteWriter. A cell's version and
 * options decide which of its fields are present. tableRecord and tableEntry return the finished
 * bytes, the latter with the paragraph kind in front.
 */
#include "support/table_record_writer.h"

#include <utility>

namespace vestamar::test {

void writeTableCell(ByteWriter& w, const TableCellFields& cell) {
  // A row span of 2 with a cell list gives 0x3. Options set by the test replace this value and
  // then decide what is written, whatever the other fields hold.
  std::uint16_t options = 0;
  if (cell.rowSpan != 0) options |= 0x1;
  if (cell.cellList) options |= 0x2;
  options = cell.options.value_or(options);
  w.u16(cell.version);
  // Only version 3 stores the options word, so in other versions the options have no effect on the
  // layout.
  if (cell.version == 3) w.u16(options);
  w.u16(cell.flags);
  w.u16(cell.rightEdge);
  w.u16(cell.shading);
  // Version 2 stores the span even when it is 0; version 3 stores it only when the options
  // announce it.
  if (cell.version == 2 || (cell.version == 3 && (options & 0x1) != 0)) w.u16(cell.rowSpan);
  w.u32(cell.foreground);
  w.u32(cell.background);
  for (const BorderSpec* border : {&cell.left, &cell.right, &cell.top, &cell.bottom}) writeBorder(w, *border);
  if (cell.version == 3 && (options & 0x2) != 0) {
    // If the options ask for a list the test did not give, a default one is written, so the
    // content still agrees with the stored word.
    writeCellList(w, cell.cellList.value_or(CellListSpec{}));
  } else {
    writeParagraph(w, cell.para);
  }
}

void writeTableRow(ByteWriter& w, const TableRowFields& row) {
  w.u16(row.reserved);
  w.u16(row.flags);
  w.u16(row.padding);
  w.u16(row.minHeight);
  w.u16(row.leftOffset);
  // A given cellCount changes only this number; the loop below still writes the cells actually
  // held.
  w.u16(row.cellCount.value_or(static_cast<std::uint16_t>(row.cells.size())));
  for (const BorderSpec& border : row.borders) writeBorder(w, border);
  for (const TableCellFields& cell : row.cells) writeTableCell(w, cell);
}

void writeTable(ByteWriter& w, const TableFields& table) {
  writeParagraph(w, table.own);
  w.u16(table.reserved);
  w.u16(table.alignment);
  w.u16(table.skipped);
  w.u16(table.columns);
  w.u16(table.rowCount.value_or(static_cast<std::uint16_t>(table.rows.size())));
  for (const TableRowFields& row : table.rows) writeTableRow(w, row);
}

RecordBytes tableRecord(const TableFields& table) {
  ByteWriter w;
  writeTable(w, table);
  return w.take();
}

RecordBytes tableEntry(const TableFields& table) {
  ByteWriter w;
  w.u16(kTableParagraphKind);
  writeTable(w, table);
  return w.take();
}

TableCellFields textCell(std::uint16_t rightEdge, std::vector<RecordBytes> runs) {
  TableCellFields cell;
  cell.rightEdge = rightEdge;
  cell.para.runs = std::move(runs);
  return cell;
}

}  // namespace vestamar::test

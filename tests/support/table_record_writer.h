// Writer of table paragraph records (kind 257) for tests: the table's own
// paragraph, its rows with their six borders, and cells of any version with
// row spans, colours, four borders and a paragraph or a cell list. The
// layout is described at the top of src/layout/article/table_para.h. Counts
// can be stored instead of the true ones, for broken records.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/article_record_writer.h"
#include "support/style_table_writer.h"

namespace vestamar::test {

inline constexpr std::uint16_t kTableParagraphKind = 257;

struct TableCellFields {
  std::uint16_t version = 2;
  // Version 3 only; worked out from `rowSpan` (0x1) and `cellList` (0x2)
  // unless given.
  std::optional<std::uint16_t> options;
  std::uint16_t flags = 0;
  std::uint16_t rightEdge = 0;
  std::uint16_t shading = 0;
  // Written for version 2, and for version 3 with option 0x1.
  std::uint16_t rowSpan = 0;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  BorderSpec left, right, top, bottom;
  // The content: the cell list with option 0x2 of version 3, else the
  // paragraph.
  ParagraphSpec para;
  std::optional<CellListSpec> cellList;
};

struct TableRowFields {
  std::uint16_t reserved = 0;
  std::uint16_t flags = 0;
  std::uint16_t padding = 0;
  std::uint16_t minHeight = 0;
  std::uint16_t leftOffset = 0;
  BorderSpec borders[6];
  std::vector<TableCellFields> cells;
  std::optional<std::uint16_t> cellCount;
};

struct TableFields {
  ParagraphSpec own;
  std::uint16_t reserved = 0;
  std::uint16_t alignment = 0;
  std::uint16_t skipped = 0;
  std::uint16_t columns = 0;
  std::vector<TableRowFields> rows;
  std::optional<std::uint16_t> rowCount;
};

void writeTableCell(ByteWriter& w, const TableCellFields& cell);
void writeTableRow(ByteWriter& w, const TableRowFields& row);
// The table record, without its kind.
void writeTable(ByteWriter& w, const TableFields& table);
RecordBytes tableRecord(const TableFields& table);
// A paragraph entry of kind 257: the kind and the record.
RecordBytes tableEntry(const TableFields& table);

// A cell of version 2 holding one paragraph of the given runs.
TableCellFields textCell(std::uint16_t rightEdge, std::vector<RecordBytes> runs);

}  // namespace vestamar::test

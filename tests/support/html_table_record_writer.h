// Writers of HTML table paragraphs (paragraph kind 4097) for tests: the
// table header, cell records with spans, paddings and borders, and each
// cell's paragraph list, which may hold further tables. The layout is
// described at the top of src/layout/article/html_table_para.h. Counts can be
// stored instead of the true ones, for broken records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "support/article_record_writer.h"
#include "support/byte_writer.h"

namespace vestamar::test {

inline constexpr std::uint16_t kHtmlTableParagraphKind = 4097;

struct HtmlBorderRecord {
  std::int16_t width = 0;
  std::uint16_t style = 1;  // none
  std::uint32_t colour = 0;
};
// Top, left, bottom, right.
using HtmlBorders = std::array<HtmlBorderRecord, 4>;

struct HtmlCellRecord {
  std::int16_t row = 0;
  std::int16_t rowSpan = 1;
  std::int16_t col = 0;
  std::int16_t colSpan = 1;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint32_t flags = 1;
  std::uint32_t background = 0xFFFFFFFF;
  std::array<std::int16_t, 4> padding = {30, 30, 30, 30};  // top, left, bottom, right
  HtmlBorders borders;
  ParaListSpec content;
};

// A cell at (row, col) holding `content`, spanning rowSpan × colSpan.
inline HtmlCellRecord htmlCell(std::int16_t row, std::int16_t col, ParaListSpec content, std::int16_t rowSpan = 1,
                               std::int16_t colSpan = 1) {
  HtmlCellRecord cell;
  cell.row = row;
  cell.col = col;
  cell.rowSpan = rowSpan;
  cell.colSpan = colSpan;
  cell.content = std::move(content);
  return cell;
}

struct HtmlTableRecord {
  // The common paragraph header; its run count is normally 0.
  ParagraphSpec header;
  std::uint16_t unread = 0;
  std::uint32_t flags = 0x41;
  std::int16_t spacingH = 30;
  std::int16_t spacingV = 30;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t paddingTop = 0;
  std::array<std::int16_t, 3> padding = {0, 0, 0};  // left, bottom, right
  HtmlBorders borders;
  std::uint16_t rows = 0;
  std::uint16_t cols = 0;
  std::vector<HtmlCellRecord> cells;
  std::optional<std::uint16_t> cellCount;
  // False writes the cell records without their paragraph lists.
  bool withContents = true;
};

// The paragraph record after its kind.
void writeHtmlTable(ByteWriter& w, const HtmlTableRecord& record);
// A paragraph entry: the kind 4097 and the record.
RecordBytes htmlTableEntry(const HtmlTableRecord& record);
// A margin reference: a positioned tab run (type 34) with its type code.
RecordBytes marginReferenceRun(std::uint16_t flags = 0);

}  // namespace vestamar::test

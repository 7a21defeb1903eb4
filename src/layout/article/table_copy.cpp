// Table output: an HTML table with a row per row and a cell per cell, its
// widths, paddings, borders and alignment as CSS; in the other forms the
// cells' contents in row order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "layout/article/para_copy.h"
#include "layout/article/table_para.h"
#include "layout/base/copy_sink.h"
#include "layout/style/para_style.h"

namespace {

constexpr std::int32_t kTwipsPerPoint = 20;

// Widens char by char, which is right only for ASCII; the markup built in this file is, and cell
// text goes through the content's own Copy instead.
void WriteAscii(ICopySink& sink, const std::string& text) {
  const std::u16string wide(text.begin(), text.end());
  sink.WriteText(wide.c_str(), static_cast<std::int32_t>(wide.size()));
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // snprintf returns the length it wanted, not the length it wrote, so the result is capped at 159
  // characters; a negative return gives an empty string.
  char buffer[160];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  return std::string(buffer, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1) : 0);
}

std::string BorderCss(const char* side, const CBorder& border) {
  // An absent border is written out as 0pt, so each cell states all four sides.
  return border.IsPresent() ? border.CssText(side) : Format("border-%s: 0pt; ", side);
}

// A cell's own width in points, as the layout measures it in twips.
std::int64_t WidthInPoints(const CTableRow& row, std::size_t c) {
  // A cell begins where its left neighbour ends, the first one at the row's offset. With edges
  // 1440 and 2880 and padding 100, the second cell is (2880 - 1440 - 200) / 20 = 62 points wide.
  const std::int64_t left = c == 0 ? row.m_nLeftOffset : row.GetCell(c - 1)->m_nRightEdge;
  return (row.GetCell(c)->m_nRightEdge - left - 2 * std::int64_t{row.m_nPadding}) / kTwipsPerPoint;
}

// The most cells of any row whose right edges fall in (from, to].
std::int64_t ColumnSpan(const std::vector<std::unique_ptr<CTableRow>>& rows, std::int32_t from, std::int32_t to) {
  // If this cell runs from 0 to 2880 and another row has edges at 1440 and 2880, that row counts 2
  // and the cell gets colspan 2.
  std::int64_t most = 0;
  for (const auto& row : rows) {
    std::int64_t count = 0;
    for (const auto& cell : row->GetCells()) {
      if (cell->m_nRightEdge > from && cell->m_nRightEdge <= to) ++count;
    }
    most = std::max(most, count);
  }
  return most;
}

// Needs all the rows, not just its own, because the column span depends on how finely the others
// are divided.
std::string CellOpening(const std::vector<std::unique_ptr<CTableRow>>& rows, const CTableRow& row, std::size_t c,
                        bool stretch) {
  const CTableCell& cell = *row.GetCell(c);
  const std::int32_t previousEdge = c == 0 ? 0 : row.GetCell(c - 1)->m_nRightEdge;
  const std::int64_t span = ColumnSpan(rows, previousEdge, cell.m_nRightEdge);
  const std::string columns = span > 1 ? Format(" colspan=\"%lld\"", static_cast<long long>(span)) : std::string();

  std::string style;
  const std::int64_t points = WidthInPoints(row, c);
  if (stretch) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < row.GetCellCount(); ++i) sum += WidthInPoints(row, i);
    // Each cell's share of the row's summed content widths, rounded down: three cells of 50 points
    // get 33 each, 99 in total. A zero sum gives 0 instead of a division by zero.
    const std::int64_t percent = sum != 0 ? points * 100 / sum : 0;
    style += Format("width: %lld%s; ", static_cast<long long>(percent), "%");
  } else {
    style += Format("width: %lld%s; ", static_cast<long long>(points), "pt");
  }
  // Whole points only: 108 twips become 5pt.
  const std::int32_t padding = row.m_nPadding / kTwipsPerPoint;
  style += Format("padding-left: %dpt; padding-right: %dpt; ", padding, padding);
  style += BorderCss("left", cell.m_brLeft);
  style += BorderCss("right", cell.m_brRight);
  style += BorderCss("top", cell.m_brTop);
  style += BorderCss("bottom", cell.m_brBottom);
  switch (cell.m_wFlags & CTableCell::kAlignMask) {
    case CTableCell::kAlignMiddle:
      style += "vertical-align: middle; ";
      break;
    case CTableCell::kAlignBottom:
      style += "vertical-align: bottom; ";
      break;
    default:
      style += "vertical-align: top; ";
      break;
  }
  if (cell.SpansRows()) {
    return Format("\r\n<td rowspan=\"%d\"", cell.m_nRowSpan) + columns + " style=\"" + style + "\">";
  }
  return "\r\n<td" + columns + " style=\"" + style + "\">";
}

}  // namespace

// Walks the rows with a running position and hands each cell the part of the range that falls in
// it. Start and end may come in either order; an empty range writes nothing, not even the table
// tags.
void CTablePara::Copy(std::int32_t start, std::int32_t end, ICopySink& sink) {
  if (start > end) std::swap(start, end);
  if (start == end) return;
  const std::uint32_t flags = sink.GetFlags();
  const bool html = (flags & CD_ANY_HTML) != 0;
  const bool stretch = m_wAlignment == kAlignStretch;
  if (html) {
    if (stretch) {
      WriteAscii(sink,
                 "\r\n<div style=\"width: 100%;\"><table style=\"border-collapse: collapse; border: 0pt; "
                 "width: 100%;\">");
    } else if (m_wAlignment == kAlignCenter) {
      WriteAscii(sink, "\r\n<table align=\"center\" style=\"border-collapse: collapse; border: 0pt;\">");
    } else {
      WriteAscii(sink, "\r\n<table style=\"border-collapse: collapse; border: 0pt;\">");
    }
  }

  bool coveredLast = false;
  std::int64_t written = 0;
  for (std::size_t r = 0; r < rows_.size() && written < end; ++r) {
    const CTableRow& row = *rows_[r];
    const std::int64_t rowStart = written;
    // A row at 10 with 5 positions is touched by the range 12 to 20, but not by 15 to 20. All its
    // cells with content then get a td, even those outside the range, so the copied ones stay in
    // their columns.
    const bool touched = rowStart < end && rowStart + row.m_nPositionCount > start;
    if (html && touched) WriteAscii(sink, "\r\n<tr>");
    std::int64_t s = rowStart;
    for (std::size_t c = 0; c < row.GetCellCount(); ++c) {
      CPara* content = row.GetCell(c)->GetContent();
      if (content == nullptr) continue;
      const std::int32_t length = content->m_nLength;
      if (html && touched) WriteAscii(sink, CellOpening(rows_, row, c, stretch));
      // Range relative to the cell: for a cell at 10 of length 8 and a range of 12 to 30, from is
      // 2 and to is 8.
      const std::int64_t from = std::max<std::int64_t>(0, start - s);
      const std::int64_t to = std::min<std::int64_t>(length, end - s);
      if (from < to) {
        const bool reachesEnd = to == length;
        std::u16string closeList;
        const CParaStyle* style = content->GetStyle();
        // The paragraph style is written only when the copy takes in the paragraph's end or the
        // sink already has a paragraph started. The test must come before SetParaStarted below,
        // which would make it true for this cell.
        if (html && style != nullptr && (reachesEnd || sink.GetParaStarted()))
          para_copy::WriteStyleHtml(sink, *style, closeList);
        if (reachesEnd) sink.SetParaStarted(true);
        content->Copy(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to), sink);
        sink.WriteCloseList(closeList);
      }
      // Overwritten by each cell with content, so after the loops it tells whether the last one
      // visited was in the last row and copied whole.
      coveredLast = r + 1 == rows_.size() && from == 0 && to == length;
      if (html && touched) WriteAscii(sink, "</td>\r\n");
      s += length;
    }
    if (html && touched) WriteAscii(sink, "</tr>");
    written = rowStart + row.m_nPositionCount;
  }

  // Exact copies end with a line feed when the last cell was taken whole: one byte for 8-bit text,
  // one UTF-16 unit for other plain forms, none for HTML or RTF.
  if (coveredLast && (flags & CD_EXACT) != 0) {
    if ((flags & CD_TEXT8) != 0) {
      sink.WriteBytes("\n", 1);
    } else if (!html && (flags & CD_RTF) == 0) {
      sink.WriteText(u"\n", 1);
    }
  }
  // Must match the opening: only the stretched table was wrapped in a div.
  if (html) WriteAscii(sink, stretch ? "\r\n</table></div>" : "\r\n</table>");
}

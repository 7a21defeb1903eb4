// Table layout and drawing: cells placed from their right edges in twips,
// rows as high as their tallest cell, shading, borders and contents.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/table_para.h"
#include "layout/nesting/draw_nesting.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// Shares out `space` over the cells in proportion to their widths; each
// cell moves right by the shares before it.
void Stretch(const std::vector<std::unique_ptr<CTableCell>>& cells, std::int64_t space) {
  std::int64_t total = 0;
  for (const auto& cell : cells) total += cell->m_nWidth;
  if (total <= 0) return;
  std::int64_t shift = 0;
  for (const auto& cell : cells) {
    // Widths of 100 and 300 with a space of 80 give shares of 20 and 60, so the second cell moves
    // right by 20. The division drops fractions, so the shares can add up to slightly less than
    // the space.
    const std::int64_t share = space * cell->m_nWidth / total;
    cell->m_nX = Clamp32(cell->m_nX + shift);
    cell->m_nWidth = Clamp32(std::max<std::int64_t>(0, cell->m_nWidth + share));
    shift += share;
  }
}

}  // namespace

// Places cells and measures contents row by row, then sets the cells' heights in a second pass,
// because a spanning cell needs the heights of rows below its own. Draw and the cell lookups rely
// on the values left here.
bool CTablePara::Layout(CDC* dc, std::int32_t width) {
  // A stored width of 0 stands for a table not yet laid out, so the resolution and contents are
  // measured first. The test must stay ahead of the assignment below.
  if (m_nLayoutWidth == 0) CalcRunWidths(dc);
  m_nLayoutWidth = width;
  m_nNeededWidth = 0;
  const CParaStyle& style = *m_pStyle;
  std::int64_t height = GetRowsTop();

  for (std::size_t r = 0; r < rows_.size(); ++r) {
    CTableRow& row = *rows_[r];
    const auto& cells = row.GetCells();
    const std::int64_t padding = ScaleX(row.m_nPadding);
    // At one unit a twip, padding 100, no left offset and right edges 2000 and 4000 give cells at
    // 200 and 2200, each 1800 wide. Draw widens both by the padding on each side, so their boxes
    // meet at 2100.
    std::int64_t x = std::int64_t{ScaleX(row.m_nLeftOffset)} + 2 * padding;
    for (const auto& cell : cells) {
      const std::int64_t right = ScaleX(cell->m_nRightEdge);
      cell->m_nX = Clamp32(x);
      // Right edges out of order give empty cells, never negative ones.
      cell->m_nWidth = Clamp32(std::max<std::int64_t>(0, right - x));
      x = right + 2 * padding;
    }
    if (!cells.empty()) {
      const std::int64_t end = std::int64_t{cells.back()->m_nX} + cells.back()->m_nWidth;
      if (end > width) {
        m_nNeededWidth = Clamp32(end);
      } else {
        // One padding is held back for the right side of the last cell.
        const std::int64_t space = width - end - padding;
        switch (m_wAlignment) {
          case kAlignStretch:
            Stretch(cells, space);
            break;
          case kAlignCenter:
          case kAlignRight: {
            const std::int64_t move = m_wAlignment == kAlignCenter ? space / 2 : space;
            for (const auto& cell : cells) cell->m_nX = Clamp32(cell->m_nX + move);
            break;
          }
          default:
            break;
        }
      }
    }

    // The top allowance of a cell is its own top border or the bottom
    // border of the cell above it, whichever is wider.
    const CTableRow* above = r > 0 ? rows_[r - 1].get() : nullptr;
    std::int64_t rowHeight = ScaleY(row.m_nMinHeight);
    std::int32_t topBorder = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      CTableCell& cell = *cells[c];
      std::int32_t allowance = ScaleY(cell.m_brTop.m_nBorderWidth);
      // The cell above is matched by its index, not its x; a shorter row above has none for the
      // later cells.
      if (above != nullptr && c < above->GetCellCount())
        allowance = std::max(allowance, ScaleY(above->GetCell(c)->m_brBottom.m_nBorderWidth));
      topBorder = std::max(topBorder, allowance);
      CPara* content = cell.GetContent();
      std::int64_t contentHeight = 0;
      if (content != nullptr) {
        content->PrepareLayout(dc, cell.m_nWidth);
        content->Layout(dc, cell.m_nWidth);
        contentHeight = content->m_nLayoutHeight;
      }
      // A cell spanning rows does not raise its first row, as its content can use the later rows
      // too.
      if (!cell.SpansRows()) rowHeight = std::max(rowHeight, allowance + contentHeight);
    }
    row.m_nHeight = Clamp32(rowHeight);
    row.m_nTopBorder = topBorder;
    height += row.m_nHeight;
  }

  // Cells spanning rows take the heights of the rows they span.
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (const auto& cell : rows_[r]->GetCells()) {
      std::int64_t cellHeight = rows_[r]->m_nHeight;
      if (cell->SpansRows()) {
        cellHeight = 0;
        // A span running past the table stops at the last row: a span of 3 starting at r = 1 of
        // three rows sums rows 1 and 2.
        const std::size_t last = std::min(rows_.size(), r + static_cast<std::size_t>(cell->m_nRowSpan));
        for (std::size_t s = r; s < last; ++s) cellHeight += rows_[s]->m_nHeight;
      }
      cell->m_nHeight = Clamp32(cellHeight);
    }
  }

  if (style.m_brBottom.IsPresent())
    height += std::int64_t{ScaleY(style.m_brBottom.m_nBorderWidth)} + ScaleY(style.m_brBottom.m_nBorderSpacing);
  height += ScaleY(style.m_nSpaceAfter);
  m_nLayoutHeight = Clamp32(height);
  return true;
}

// Paints in layers: the frame, all shading, borders with contents, then the bottom border. A
// content that fails sets `answer` instead of returning at once, so that the device state is
// restored and LeaveTable still matches EnterTable.
bool CTablePara::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) {
  CDrawNesting::EnterTable(this, &m_pDrawNesting);
  m_nDrawX = x;
  m_nDrawY = y;
  m_nDrawSkip = skip;
  const std::int64_t origin = std::int64_t{y} - skip;
  const Frame frame = drawFrame(dc, x, origin, clip);
  const std::int64_t rowsTop = origin + GetRowsTop();

  // Shading under every cell that is not merged into the one before it.
  std::int64_t top = rowsTop;
  // Shading has its own pass because side bars reach into the neighbouring cell, whose shading
  // would cover them if it were painted later.
  for (const auto& row : rows_) {
    const std::int64_t padding = ScaleX(row->m_nPadding);
    for (const auto& cell : row->GetCells()) {
      if (cell->IsMerged()) continue;
      const std::int64_t left = std::int64_t{x} + cell->m_nX - padding;
      cell->FillBackground(dc, Clamp32(left), Clamp32(top), Clamp32(left + cell->m_nWidth + 2 * padding),
                           Clamp32(top + cell->m_nHeight));
    }
    top += row->m_nHeight;
  }

  std::uint32_t align = 0;
  COLORREF background = 0;
  if (dc != nullptr) {
    align = dc->GetTextAlign();
    background = dc->GetBkColor();
  }
  bool answer = true;
  top = rowsTop;
  for (const auto& row : rows_) {
    if (!answer) break;
    const std::int64_t padding = ScaleX(row->m_nPadding);
    for (const auto& cell : row->GetCells()) {
      const std::int64_t left = std::int64_t{x} + cell->m_nX - padding;
      const std::int64_t right = std::int64_t{x} + cell->m_nX + cell->m_nWidth + padding;
      const std::int64_t bottom = top + cell->m_nHeight;
      if (!cell->IsMerged()) {
        // Side bars are centred on the cell's edges; the top and bottom
        // bars reach from the left bar's outer edge to the right one's.
        const CBorder& l = cell->m_brLeft;
        const CBorder& rb = cell->m_brRight;
        const std::int64_t leftHalf = ScaleX(l.m_nBorderWidth / 2);
        std::int64_t rightHalf = ScaleX(rb.m_nBorderWidth / 2);
        const std::int64_t rightWidth = std::max(1, ScaleX(rb.m_nBorderWidth));
        // A right bar one unit wide starts one unit before the edge and ends on it. Wider bars
        // straddle the edge: at one unit a twip, width 15 has a half of 7 and runs from right - 7
        // to right + 8.
        if (rightWidth == 1) rightHalf = std::max<std::int64_t>(rightHalf, 1);
        const std::int64_t outerLeft = left - (l.IsPresent() ? leftHalf : 0);
        const std::int64_t outerRight = rb.IsPresent() ? right - rightHalf + rightWidth : right;
        if (l.IsPresent())
          FillBar(dc, l.m_crBorderColor, left - leftHalf, top, left - leftHalf + std::max(1, ScaleX(l.m_nBorderWidth)),
                  bottom);
        if (rb.IsPresent()) FillBar(dc, rb.m_crBorderColor, right - rightHalf, top, right - rightHalf + rightWidth, bottom);
        if (cell->m_brTop.IsPresent()) {
          FillBar(dc, cell->m_brTop.m_crBorderColor, outerLeft, top, outerRight,
                  top + std::max(1, ScaleY(cell->m_brTop.m_nBorderWidth)));
        }
        // The bottom bar starts at the cell's bottom and runs into the row beneath, where Layout
        // counts its width in the top allowance. The minimum of one unit keeps thin borders
        // visible after scaling.
        if (cell->m_brBottom.IsPresent()) {
          FillBar(dc, cell->m_brBottom.m_crBorderColor, outerLeft, bottom, outerRight,
                  bottom + std::max(1, ScaleY(cell->m_brBottom.m_nBorderWidth)));
        }
      }
      // Merged cells still draw their contents; they lose just the shading and borders.
      CPara* content = cell->GetContent();
      if (content == nullptr) continue;
      const std::int64_t room = std::int64_t{cell->m_nHeight} - row->m_nTopBorder - content->m_nLayoutHeight;
      const std::int64_t contentTop = top + row->m_nTopBorder + cell->AlignmentOffset(Clamp32(room));
      content->m_pDrawNesting = m_pDrawNesting;
      // The skip is in the rows' top already.
      if (!content->Draw(dc, Clamp32(std::int64_t{x} + cell->m_nX), Clamp32(contentTop), 0, clip)) {
        answer = false;
        break;
      }
    }
    top += row->m_nHeight;
  }
  if (dc != nullptr) {
    dc->SetTextAlign(align);
    dc->SetBkColor(background);
  }
  // After a full pass `top` is the bottom of the last row; after a failure it may have stopped
  // short.
  if (answer) drawBottomBorder(dc, frame, top, clip);
  CDrawNesting::LeaveTable(this, &m_pDrawNesting);
  return answer;
}

// HTML tables: measuring the cells, sharing the width among the columns,
// laying the cells out, row heights with row spans, placement and boxes.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/html_table_para.h"
#include "layout/article/line.h"
#include "layout/article/para_list.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

using Table = CHtmlTablePara;

std::int64_t Horizontal(const CRect& r) { return std::int64_t{r.left} + r.right; }
std::int64_t Vertical(const CRect& r) { return std::int64_t{r.top} + r.bottom; }

class TableCalcRunWidths : public Table::TableWalker {
 public:
  explicit TableCalcRunWidths(CDC* dc) : dc_(dc) {}
  bool VisitCell(Table::Cell& cell) override {
    // TableMeasure only raises these two, so without the reset a cell would keep widths from an
    // earlier measurement.
    cell.minContentWidth = cell.maxContentWidth = 0;
    cell.content->CalcRunWidths(dc_);
    for (const CPara* para : cell.content->GetParas()) {
      if (hasLinks) break;
      if (para != nullptr && para->m_bHasLinks != 0) hasLinks = true;
    }
    return true;
  }

  // Whether any cell paragraph holds a link, hot spot or interlinear stack.
  bool hasLinks = false;

 private:
  CDC* dc_;
};

// Raises each column to its share of the cells that cover it. The content width is divided among
// the columns, while padding and border space are charged to each in full: a content minimum of
// 100 over 2 columns with an overhead of 10 asks 60 of each.
class TableMeasure : public Table::TableWalker {
 public:
  TableMeasure(CDC* dc, const CPara& table, std::size_t columns) : dc_(dc), table_(table), pairs(columns) {}
  bool VisitCell(Table::Cell& cell) override {
    for (CPara* para : cell.content->GetParas()) {
      if (para == nullptr) continue;
      CSize minimum;
      CSize maximum;
      para->MeasureMinMax(dc_, minimum, maximum);
      // Room for the caret after the widest element.
      if (minimum.cx != 0) ++minimum.cx;
      if (maximum.cx != 0) ++maximum.cx;
      cell.minContentWidth = std::max(cell.minContentWidth, minimum.cx);
      cell.maxContentWidth = std::max(cell.maxContentWidth, maximum.cx);
    }
    const std::int64_t overhead =
        table_.ScaleX(Horizontal(cell.style.borderSpace) + Horizontal(cell.style.padding));
    const std::int32_t minShare = Clamp32(overhead + cell.minContentWidth / cell.colSpan);
    const std::int32_t maxShare = Clamp32(overhead + cell.maxContentWidth / cell.colSpan);
    for (std::int32_t j = cell.col; j < cell.col + cell.colSpan && j < static_cast<std::int32_t>(pairs.size()); ++j) {
      pairs[static_cast<std::size_t>(j)].first = std::max(pairs[static_cast<std::size_t>(j)].first, minShare);
      pairs[static_cast<std::size_t>(j)].second = std::max(pairs[static_cast<std::size_t>(j)].second, maxShare);
    }
    return true;
  }

 private:
  CDC* dc_;
  const CPara& table_;

 public:
  Table::WidthPairs pairs;
};

// Gives a cell the sum of its columns plus the gaps between them, less padding and border space,
// and lays its content out in that. Columns of 50 and 70 with a spacing of 4 give 124; an overhead
// of 10 leaves 114 for the content.
class TableSetWidth : public Table::TableWalker {
 public:
  TableSetWidth(Table& table, CDC* dc, const std::vector<std::int32_t>& widths, std::int32_t spacing)
      : table_(table), dc_(dc), widths_(widths), spacing_(spacing) {}
  bool VisitCell(Table::Cell& cell) override {
    std::int64_t w = std::int64_t{cell.colSpan - 1} * spacing_;
    for (std::int32_t j = cell.col; j < cell.col + cell.colSpan && j < static_cast<std::int32_t>(widths_.size()); ++j) {
      w += widths_[static_cast<std::size_t>(j)];
    }
    cell.contentWidth =
        Clamp32(w - table_.ScaleX(Horizontal(cell.style.borderSpace) + Horizontal(cell.style.padding)));
    cell.content->Layout(dc_, cell.contentWidth, 0);
    cell.contentHeight = cell.content->m_nHeight;
    cell.neededHeight = Clamp32(std::int64_t{cell.contentHeight} +
                                table_.ScaleY(Vertical(cell.style.borderSpace) + Vertical(cell.style.padding)));
    Table::Row& row = table_.GetRows()[static_cast<std::size_t>(cell.row)];
    // A cell over several rows must not push its whole height into its first row. It is only noted
    // here, and TableFixRowSpanHeights settles it once the heights from single-row cells are
    // known.
    if (cell.rowSpan == 1) {
      row.height = std::max(row.height, cell.neededHeight);
    } else {
      spansRows = true;
    }
    return true;
  }

  bool spansRows = false;

 private:
  Table& table_;
  CDC* dc_;
  const std::vector<std::int32_t>& widths_;
  std::int32_t spacing_;
};

// Heights from the lines as they stand after margin references were lined
// up, without laying out again.
class TableMaxHeightSetter : public Table::TableWalker {
 public:
  explicit TableMaxHeightSetter(Table& table) : table_(table) {}
  bool VisitCell(Table::Cell& cell) override {
    std::int64_t h = 0;
    for (const CPara* para : cell.content->GetParas()) {
      if (para == nullptr) continue;
      const CLineList& lines = para->GetLines();
      for (std::size_t i = 0; i < lines.GetCount(); ++i) h += lines.GetAt(i).GetFullHeight();
    }
    cell.contentHeight = Clamp32(h);
    cell.neededHeight =
        Clamp32(h + table_.ScaleY(Vertical(cell.style.borderSpace) + Vertical(cell.style.padding)));
    Table::Row& row = table_.GetRows()[static_cast<std::size_t>(cell.row)];
    // The row still carries the height from TableSetWidth, so this can raise it but never lower
    // it, whereas the cell's own heights above are replaced.
    if (cell.rowSpan == 1) row.height = std::max(row.height, cell.neededHeight);
    return true;
  }

 private:
  Table& table_;
};

// Grows the rows under a spanning cell until they hold it. Rows of 20 and 30 with a spacing of 4
// span 54; a cell needing 70 adds (70 + 2 - 54) / 2 = 9 to each, giving 72. Adding rowSpan before
// the division keeps the growth from falling short through rounding. Later cells see the rows as
// already grown.
class TableFixRowSpanHeights : public Table::TableWalker {
 public:
  TableFixRowSpanHeights(std::vector<std::int64_t> heights, std::int32_t spacing)
      : heights(std::move(heights)), spacing_(spacing) {}
  bool VisitCell(Table::Cell& cell) override {
    if (cell.rowSpan <= 1) return true;
    const auto first = static_cast<std::size_t>(cell.row);
    const std::size_t end = std::min(heights.size(), first + static_cast<std::size_t>(cell.rowSpan));
    std::int64_t spanned = std::int64_t{cell.rowSpan - 1} * spacing_;
    for (std::size_t r = first; r < end; ++r) spanned += heights[r];
    if (spanned < cell.neededHeight) {
      const std::int64_t grow = (cell.neededHeight + cell.rowSpan - spanned) / cell.rowSpan;
      for (std::size_t r = first; r < end; ++r) heights[r] += grow;
    }
    return true;
  }

  std::vector<std::int64_t> heights;

 private:
  std::int32_t spacing_;
};

}  // namespace

void CHtmlTablePara::CalcRunWidths(CDC* dc) {
  m_nDpiY = GetDeviceCaps(dc, 1);
  m_nDpiX = GetDeviceCaps(dc, 0);
  if ((style_.flags & kSeparateBorders) != 0) {
    layout_->spacingX = ScaleX(style_.spacingH);
    layout_->spacingY = ScaleY(style_.spacingV);
  } else {
    // Merged borders leave no gap between cells, whatever spacing the table declares.
    layout_->spacingX = layout_->spacingY = 0;
  }
  // -1 tells Measure that its stored totals no longer hold, so its next call measures again with
  // the new run widths.
  m_nMeasuredMin = -1;
  TableCalcRunWidths walker(dc);
  WalkCells(&walker);
  // The stored mark is not trusted: hit tests and margin references skip
  // an unmarked table, which would leave its links dead.
  m_bHasLinks = walker.hasLinks ? 1 : 0;
}

// Returns the totals of an earlier call until CalcRunWidths discards them. A fresh pass also
// stores each column's own minimum and maximum, which ColumnWidths reads, so it must run before
// the width is shared out.
std::pair<std::int32_t, std::int32_t> CHtmlTablePara::Measure(CDC* dc) {
  if (m_nMeasuredMin != -1) return {m_nMeasuredMin, m_nMeasuredMax};
  LayoutData& layout = *layout_;
  TableMeasure walker(dc, *this, layout.columns.size());
  WalkCells(&walker);
  // There is a gap before each column and one after the last: 3 columns with a spacing of 4 take
  // 16. Of the two borders, readTable fills tableBorder only for separate borders and
  // edgeHalfBorder only for merged ones. Cell padding is already part of the columns' shares.
  const std::int64_t base =
      (std::int64_t{layout.colCount} + 1) * layout.spacingX +
      ScaleX(Horizontal(layout.tableBorder) + Horizontal(layout.edgeHalfBorder) + Horizontal(style_.padding));
  std::int64_t minimum = base;
  std::int64_t maximum = base;
  for (std::size_t j = 0; j < layout.columns.size(); ++j) {
    layout.columns[j].minWidth = walker.pairs[j].first;
    layout.columns[j].maxWidth = walker.pairs[j].second;
    minimum += walker.pairs[j].first;
    maximum += walker.pairs[j].second;
  }
  m_nMeasuredMin = Clamp32(minimum);
  m_nMeasuredMax = Clamp32(maximum);
  return {m_nMeasuredMin, m_nMeasuredMax};
}

void CHtmlTablePara::MeasureMinMax(CDC* dc, CSize& minimum, CSize& maximum) {
  const auto [low, high] = Measure(dc);
  minimum = CSize{low, 0};
  maximum = CSize{high, 0};
  // A width declared in twips raises the minimum only. A percentage cannot count here, as the
  // width it refers to is not known until Layout.
  if ((style_.flags & kWidthTwips) != 0) minimum.cx = std::max(minimum.cx, ScaleX(style_.width));
}

// Sizes the listed columns by where the available space falls between the two sums, and returns
// what was handed out. Columns of 20 to 60 and 30 to 130 have the sums 50 and 190; with 120
// available they get 40 and 80. With 200 they stay at 60 and 130, or reach 65 and 135 when
// stretching.
std::int64_t CHtmlTablePara::Distribute(std::int64_t available, std::int64_t sumMin, std::int64_t sumMax,
                                        bool stretch, const WidthPairs& pairs, const std::vector<std::int32_t>& list,
                                        std::vector<std::int32_t>& widths) {
  const auto n = static_cast<std::int64_t>(list.size());
  std::int64_t used = 0;
  for (const std::int32_t j : list) {
    const auto at = static_cast<std::size_t>(j);
    if (at >= pairs.size() || at >= widths.size()) continue;
    const std::int64_t low = pairs[at].first;
    const std::int64_t high = pairs[at].second;
    std::int64_t w = 0;
    if (sumMin >= available) {
      w = low;
    } else if (sumMin == sumMax) {
      w = stretch ? high + (available - sumMax) / n : low;
    } else if (available <= sumMax) {
      // Here available is above sumMin and no more than sumMax, so the divisor is greater than 0.
      w = low + (available - sumMin) * (high - low) / (sumMax - sumMin);
    } else {
      w = stretch ? high + (available - sumMax) / n : high;
    }
    widths[at] = Clamp32(w);
    used += widths[at];
  }
  return used;
}

// Each step uses the ones before it: column widths, then contents and row heights, then boxes made
// from both, then the table's offset, and last the positions, which need boxes and offset. Run
// widths are computed here only while the stored layout width is 0.
bool CHtmlTablePara::Layout(CDC* dc, std::int32_t width) {
  if (m_nLayoutWidth == 0) CalcRunWidths(dc);
  // Row heights must start again from 0, since the walkers that set them only raise them.
  for (Row& row : rows_) row.ResetLayout();
  const auto [minT, maxT] = Measure(dc);
  LayoutData& layout = *layout_;
  const std::int64_t overheadH =
      (std::int64_t{layout.colCount} + 1) * layout.spacingX +
      ScaleX(Horizontal(layout.tableBorder) + Horizontal(layout.edgeHalfBorder) + Horizontal(style_.padding));
  const std::int64_t overheadV =
      (static_cast<std::int64_t>(rows_.size()) + 1) * layout.spacingY +
      ScaleY(Vertical(layout.tableBorder) + Vertical(layout.edgeHalfBorder) + Vertical(style_.padding));

  const std::vector<std::int32_t> widths = ColumnWidths(width, overheadH, minT, maxT);
  LayOutCells(dc, widths);
  const std::int64_t sumWidths = SizeCellBoxes(widths);
  const std::int32_t tableWidth = Clamp32(overheadH + sumWidths);
  PlaceTable(width, tableWidth);
  const std::int64_t heightSum = PositionCells();

  m_nLayoutHeight = Clamp32(overheadV + heightSum);
  m_nLayoutWidth = tableWidth;
  // Holds the width the table needs when it did not fit into the one given, and 0 when it did.
  m_nMinWidth = width < tableWidth ? tableWidth : 0;
  return true;
}

std::vector<std::int32_t> CHtmlTablePara::ColumnWidths(std::int32_t width, std::int64_t overheadH, std::int32_t minT,
                                                       std::int32_t maxT) {
  const LayoutData& layout = *layout_;
  const std::size_t colCount = layout.columns.size();
  WidthPairs pairs(colCount);
  for (std::size_t j = 0; j < colCount; ++j) pairs[j] = {layout.columns[j].minWidth, layout.columns[j].maxWidth};
  std::vector<std::int32_t> widths(colCount, 0);

  std::int64_t target = width;
  bool stretch = false;
  if ((style_.flags & kWidthTwips) != 0) {
    target = ScaleX(style_.width);
    stretch = true;
  } else if ((style_.flags & kWidthPercent) != 0 && style_.width >= 11 && style_.width <= 100) {
    // A percentage counts only from 11 to 100: 50 of a width of 600 aims at 300. Any other value
    // leaves the full width as the target without stretching, so columns are not widened past
    // their maxima.
    target = std::int64_t{width} * style_.width / 100;
    stretch = true;
  }

  const bool declared = !layout.percentColumns.empty() || !layout.fixedColumns.empty();
  std::int64_t inner = 0;
  std::int64_t autoMin = 0, autoMax = 0, fixMin = 0, fixMax = 0, pctMin = 0, pctMax = 0;
  std::int64_t autoAvailable = target;
  if (declared) {
    inner = target - overheadH;
    for (std::size_t j = 0; j < colCount; ++j) {
      const Column& column = layout.columns[j];
      if (column.width == -1) {
        autoMin += pairs[j].first;
        autoMax += pairs[j].second;
      } else if (!column.percent) {
        pairs[j].second = std::max(ScaleX(column.width), pairs[j].first);
        fixMin += pairs[j].first;
        fixMax += pairs[j].second;
      } else {
        // The declared width becomes the column's maximum, but never less than its content's
        // minimum. 25 percent of an inner width of 400 gives 100, yet a minimum of 130 makes it
        // 130.
        pairs[j].second = std::max(Clamp32(inner * column.width / 100), pairs[j].first);
        pctMin += pairs[j].first;
        pctMax += pairs[j].second;
      }
    }
    autoAvailable = inner - (pctMax + fixMax);
  } else {
    // These totals include the table's overhead, and so does the target, so it cancels out in the
    // differences Distribute works with.
    autoMin = minT;
    autoMax = maxT;
  }
  // Automatic columns go first, with what the declared ones leave. With an inner width of 400,
  // percentages at 100 and one fixed column of 40 to 80, they are offered 220; if their minima
  // take 250, the fixed column is left 50 and the percentages 100.
  const std::int64_t autoUsed =
      layout.autoColumns.empty()
          ? 0
          : Distribute(autoAvailable, autoMin, autoMax, stretch, pairs, layout.autoColumns, widths);
  if (declared) {
    const std::int64_t fixedUsed =
        Distribute(inner - (pctMax + autoUsed), fixMin, fixMax, false, pairs, layout.fixedColumns, widths);
    Distribute(inner - (fixedUsed + autoUsed), pctMin, pctMax, stretch, pairs, layout.percentColumns, widths);
  }
  return widths;
}

void CHtmlTablePara::LayOutCells(CDC* dc, const std::vector<std::int32_t>& widths) {
  const LayoutData& layout = *layout_;
  TableSetWidth setter(*this, dc, widths, layout.spacingX);
  WalkCells(&setter);

  if (layout.hasMarginRefs) {
    for (Row& row : rows_) AlignMarginReferences(row, dc);
    RecalcLengths();
  }

  TableMaxHeightSetter heights(*this);
  WalkCells(&heights);

  // Row spans come last because they compare against row heights that already take in the
  // single-row cells.
  if (setter.spansRows) {
    std::vector<std::int64_t> rowHeights;
    rowHeights.reserve(rows_.size());
    for (const Row& row : rows_) rowHeights.push_back(row.height);
    TableFixRowSpanHeights fixer(std::move(rowHeights), layout.spacingY);
    WalkCells(&fixer);
    for (std::size_t r = 0; r < rows_.size(); ++r) rows_[r].height = Clamp32(fixer.heights[r]);
  }
}

// Needs the final row heights. A spanning cell's box takes in the gaps inside it: rows of 20 and
// 30 with a spacing of 4 make 54. Positions without content get the box of their single row and
// column, which PositionCells uses to step across them. The sum returned leaves the gaps out.
std::int64_t CHtmlTablePara::SizeCellBoxes(const std::vector<std::int32_t>& widths) {
  const LayoutData& layout = *layout_;
  const std::size_t colCount = layout.columns.size();
  std::int64_t sumWidths = 0;
  for (const std::int32_t w : widths) sumWidths += w;
  for (std::size_t l = 0; l < rows_.size(); ++l) {
    std::vector<Cell>& cells = rows_[l].cells;
    for (std::size_t j = 0; j < cells.size() && j < colCount; ++j) {
      Cell& cell = cells[j];
      std::int64_t boxWidth = widths[j];
      std::int64_t boxHeight = rows_[l].height;
      if (cell.content != nullptr) {
        for (std::size_t m = 1; m < static_cast<std::size_t>(std::max(cell.colSpan, 1)) && j + m < colCount; ++m) {
          boxWidth += std::int64_t{widths[j + m]} + layout.spacingX;
        }
        for (std::size_t m = 1; m < static_cast<std::size_t>(std::max(cell.rowSpan, 1)) && l + m < rows_.size();
             ++m) {
          boxHeight += std::int64_t{rows_[l + m].height} + layout.spacingY;
        }
      }
      cell.boxWidth = Clamp32(boxWidth);
      cell.boxHeight = Clamp32(boxHeight);
    }
  }
  return sumWidths;
}

// Shifts the table only when it is narrower than the space given. Centre is tested before right,
// and left needs no shift. A table of 400 in 600 moves by 100 when centred and by 200 at the
// right.
void CHtmlTablePara::PlaceTable(std::int32_t width, std::int32_t tableWidth) {
  LayoutData& layout = *layout_;
  layout.offsetX = 0;
  layout.offsetY = 0;
  if (tableWidth < width && (style_.flags & (kPlaceLeft | kPlaceRight | kPlaceCentre)) != 0) {
    if ((style_.flags & kPlaceCentre) != 0) {
      layout.offsetX = (width - tableWidth) / 2;
    } else if ((style_.flags & kPlaceRight) != 0) {
      layout.offsetX = width - tableWidth;
    }
  }
}

std::int64_t CHtmlTablePara::PositionCells() {
  const LayoutData& layout = *layout_;
  const std::int32_t spacingX = layout.spacingX;
  const std::int32_t spacingY = layout.spacingY;
  const std::int64_t leftX =
      ScaleX(std::int64_t{layout.tableBorder.left} + layout.edgeHalfBorder.left + style_.padding.left);
  const std::int64_t topY =
      ScaleY(std::int64_t{layout.tableBorder.top} + layout.edgeHalfBorder.top + style_.padding.top);
  std::int64_t y = spacingY;
  std::int64_t t = 0;
  std::int64_t heightSum = 0;
  for (Row& row : rows_) {
    std::int64_t x = spacingX;
    std::size_t j = 0;
    while (j < row.cells.size()) {
      Cell& cell = row.cells[j];
      cell.boxX = Clamp32(x + layout.offsetX + leftX);
      cell.boxY = Clamp32(y + topY);
      cell.contentX = Clamp32(std::int64_t{cell.boxX} +
                              ScaleX(std::int64_t{cell.style.padding.left} + cell.style.borderSpace.left));
      std::int64_t contentY =
          std::int64_t{cell.boxY} + ScaleY(std::int64_t{cell.style.padding.top} + cell.style.borderSpace.top);
      if ((cell.flags & kAlignMiddle) != 0) {
        contentY += (std::int64_t{cell.boxHeight} - cell.contentHeight) / 2;
      } else if ((cell.flags & kAlignBottom) != 0) {
        contentY += std::int64_t{cell.boxHeight} - cell.contentHeight;
      }
      cell.contentY = Clamp32(contentY);
      // A spanning cell's box already includes its inner gaps, so its width and one more gap lead
      // to the next column it does not cover.
      x += std::int64_t{cell.boxWidth} + spacingX;
      if (cell.content != nullptr) {
        // Offsets add up content lengths in the order WalkCells visits the cells, with nothing
        // counted between them.
        cell.textOffset = Clamp32(t);
        t += ContentLength(*cell.content);
        j += static_cast<std::size_t>(std::max(cell.colSpan, 1));
      } else {
        ++j;
      }
    }
    y += std::int64_t{row.height} + spacingY;
    heightSum += row.height;
  }
  return heightSum;
}

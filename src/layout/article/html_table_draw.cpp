// HTML tables: drawing the table's border, the cells' backgrounds, borders
// and contents where the latest layout put them, and inverting a range of
// the cells' text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/nesting/draw_nesting.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/gdi_objects.h"

using layout_article::Clamp32;

namespace {

using Table = CHtmlTablePara;

struct BorderLine {
  LineStyle style;
  FloatPoint from;
  FloatPoint to;
};

// Maps a range over the whole table onto each cell's own positions, keeping in offset_ the length
// of the cells passed so far. With cells of 5 and 7 and the range 3 to 8, the first cell inverts 3
// to 5 and the second 0 to 3.
class TableInvert : public Table::TableWalker {
 public:
  TableInvert(CDC* dc, std::int64_t start, std::int64_t end, const CRect* clip, bool index)
      : dc_(dc), start_(start), end_(end), clip_(clip), index_(index) {}
  bool VisitCell(Table::Cell& cell) override {
    CParaList& content = *cell.content;
    // Lengths must be counted in the same unit as start_ and end_, so index_ picks the measure
    // here and is handed on to the content as well.
    const std::int64_t length = index_ ? Table::ContentIndexLength(content) : Table::ContentLength(content);
    if (start_ < offset_ + length) {
      content.Invert(dc_, Clamp32(std::max<std::int64_t>(start_ - offset_, 0)),
                     Clamp32(std::min<std::int64_t>(length, end_ - offset_)), clip_, index_);
    }
    offset_ += length;
    // Returning false ends the walk, so cells past the end of the range are not visited.
    return offset_ < end_;
  }

 private:
  CDC* dc_;
  std::int64_t start_;
  std::int64_t end_;
  const CRect* clip_;
  bool index_;
  std::int64_t offset_ = 0;
};

// The caller has already taken the skipped height off top. Sums run in 64 bits and are clamped
// only at the end, so positions far off cannot wrap around.
CRect BoxAt(std::int64_t x, std::int64_t top, const Table::Cell& cell) {
  const std::int64_t left = x + cell.boxX;
  const std::int64_t upper = top + cell.boxY;
  return CRect{Clamp32(left), Clamp32(upper), Clamp32(left + cell.boxWidth), Clamp32(upper + cell.boxHeight)};
}

}  // namespace

LineStyle CHtmlTablePara::BorderLineStyle(const Border& border, float width, bool squareCap) {
  LineStyle style;
  style.color = 0xFF000000u | SwapRedBlue(border.colour & 0x00FFFFFFu);
  style.width = width;
  style.dashed = border.style == kBorderDashed ? 1 : border.style == kBorderDotted ? 2 : 0;
  style.cap = squareCap ? 1 : 0;
  return style;
}

// Relies on the boxes and content positions of a finished Layout. EnterHtmlTable and
// LeaveHtmlTable bracket the whole pass, so a return added in between must also leave. With a null
// dc no background or border is drawn, but the contents' Draw is still called.
bool CHtmlTablePara::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* /*clip*/) {
  CDrawNesting::EnterHtmlTable(this, &m_pDrawNesting);
  m_nDrawX = x;
  m_nDrawY = y;
  m_nDrawSkip = skip;
  const std::int64_t top = std::int64_t{y} - skip;
  const bool separate = (style_.flags & kSeparateBorders) != 0;

  // With merged borders the table's own borders have already gone into the edge positions through
  // mergeBorders, so only separate borders need an outer box.
  if (separate) {
    const std::int64_t left = std::int64_t{x} + layout_->offsetX;
    const std::int64_t upper = top + layout_->offsetY;
    const CRect box{Clamp32(left), Clamp32(upper), Clamp32(left + m_nLayoutWidth), Clamp32(upper + m_nLayoutHeight)};
    DrawBoxBorders(dc, box, style_.borders);
  }

  for (Row& row : rows_) {
    std::size_t c = 0;
    while (c < row.cells.size()) {
      Cell& cell = row.cells[c];
      const CRect box = BoxAt(x, top, cell);
      if (cell.content != nullptr) {
        // The background goes down before the borders and the contents, or the fill would cover
        // them.
        if (cell.background != kNoBackground && dc != nullptr) {
          const CBrush brush(cell.background);
          dc->FillRect(&box, &brush);
        }
        DrawBoxBorders(dc, box, cell.style.borders);
        if (ContentLength(*cell.content) != 0) {
          CParaList& content = *cell.content;
          content.m_pNesting = m_pDrawNesting;
          CPara* first = content.GetCount() != 0 ? content.GetAt(0) : nullptr;
          content.Draw(dc, Clamp32(std::int64_t{x} + cell.contentX), Clamp32(top + cell.contentY), first, 0, 0,
                       nullptr);
          // The record is the table's; the content only borrowed it.
          content.m_pNesting = nullptr;
        }
        // Steps over the positions this cell covers in its own row. Those it covers in rows below
        // are marked occupied but hold no content, so the other branch draws nothing for them.
        c += static_cast<std::size_t>(std::max(cell.colSpan, 1));
      } else {
        // Only the table borders merged into edge positions are drawn here.
        if (cell.occupied == 0 && !separate) DrawBoxBorders(dc, box, cell.style.borders);
        ++c;
      }
    }
  }

  CDrawNesting::LeaveHtmlTable(this, &m_pDrawNesting);
  return true;
}

// The sides are gathered as top, left, bottom, right and sorted stably, so equal widths keep that
// order. Separate borders are drawn straight from the sorted list; merged ones are centred on the
// box's edges and drawn only where this cell's copy is marked drawn.
void CHtmlTablePara::DrawBoxBorders(CDC* dc, const CRect& box, const Borders& borders) const {
  if (dc == nullptr) return;
  std::array<Side, 4> sides{};
  std::size_t count = 0;
  for (Side side : {kTop, kLeft, kBottom, kRight}) {
    if (borders[side].Counts()) sides[count++] = side;
  }
  // Wider borders go last, over narrower ones.
  std::stable_sort(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(count),
                   [&](Side a, Side b) { return borders[a].width < borders[b].width; });

  if ((style_.flags & kSeparateBorders) != 0) {
    for (std::size_t i = 0; i < count; ++i) DrawSeparateBorder(dc, box, borders[sides[i]], sides[i]);
    return;
  }

  const std::int32_t wT = ScaleY(borders[kTop].width);
  const std::int32_t wL = ScaleX(borders[kLeft].width);
  const std::int32_t wB = ScaleY(borders[kBottom].width);
  const std::int32_t wR = ScaleX(borders[kRight].width);
  const auto X = static_cast<float>(box.left);
  const auto Y = static_cast<float>(box.top);
  const auto W = static_cast<float>(std::int64_t{box.right} - box.left);
  const auto H = static_cast<float>(std::int64_t{box.bottom} - box.top);
  // A border the neighbour draws is met half its width short of the corner.
  const auto reach = [&](Side side, std::int32_t width) {
    // A drawn left border with a scaled width of 4 gives 2, so the top line starts 2 to the left
    // of the box; if the neighbour draws it, the result is -2 and the line starts 2 inside.
    return static_cast<float>((borders[side].drawn != 0 ? 1 : -1) * (width / 2));
  };

  std::vector<BorderLine> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Side side = sides[i];
    const Border& border = borders[side];
    if (border.drawn == 0) continue;
    const float left = X - reach(kLeft, wL);
    const float right = X + W + reach(kRight, wR);
    const float upper = Y - reach(kTop, wT);
    const float lower = Y + H + reach(kBottom, wB);
    switch (side) {
      case kTop:
        if (wT != 0) lines.push_back({BorderLineStyle(border, static_cast<float>(wT), false), {left, Y}, {right, Y}});
        break;
      case kBottom:
        if (wB != 0) {
          lines.push_back({BorderLineStyle(border, static_cast<float>(wB), false), {left, Y + H}, {right, Y + H}});
        }
        break;
      case kLeft:
        if (wL != 0) lines.push_back({BorderLineStyle(border, static_cast<float>(wL), false), {X, upper}, {X, lower}});
        break;
      case kRight:
        if (wR != 0) {
          lines.push_back({BorderLineStyle(border, static_cast<float>(wR), false), {X + W, upper}, {X + W, lower}});
        }
        break;
    }
  }
  for (const BorderLine& line : lines) dc->DrawBorderLine(&line.style, &line.from, &line.to);
}

void CHtmlTablePara::DrawSeparateBorder(CDC* dc, const CRect& box, const Border& border, Side side) const {
  if (dc == nullptr || !border.Counts()) return;
  const bool horizontal = side == kTop || side == kBottom;
  // The pen lies inside the box, its outer edge on the box's edge.
  const float pen = static_cast<float>(horizontal ? ScaleY(border.width) : ScaleX(border.width)) - 0.5f;
  // The line runs along the pen's centre. For a scaled width of 3 the pen is 2.5, so the top line
  // lies 1.25 below the box's top and runs from 1.25 inside the left edge to 1.25 inside the
  // right.
  const float X = static_cast<float>(box.left) + pen / 2;
  const float Y = static_cast<float>(box.top) + pen / 2;
  const float W = static_cast<float>(std::int64_t{box.right} - box.left) - pen;
  const float H = static_cast<float>(std::int64_t{box.bottom} - box.top) - pen;
  FloatPoint from{X, Y};
  FloatPoint to{X + W, Y};
  switch (side) {
    case kTop:
      break;
    case kLeft:
      to = {X, Y + H};
      break;
    case kBottom:
      from = {X, Y + H};
      to = {X + W, Y + H};
      break;
    case kRight:
      from = {X + W, Y};
      to = {X + W, Y + H};
      break;
  }
  // The ends stop half a pen short of the corners; the square cap carries the line on by that
  // half.
  const LineStyle style = BorderLineStyle(border, pen, true);
  dc->DrawBorderLine(&style, &from, &to);
}

void CHtmlTablePara::Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) {
  // A range given backwards is turned round here, so the walker can count on start_ being the
  // smaller.
  if (end < start) std::swap(start, end);
  if (start == end) return;
  TableInvert walker(dc, start, end, clip, index);
  WalkCells(&walker);
}

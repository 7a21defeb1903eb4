// Points and positions of a laid-out paragraph, and the hot spot under a
// point. Coordinates are relative to the paragraph's top left; a
// right-to-left paragraph mirrors x across its layout width first.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/run.h"
#include "layout/style/para_style.h"

using layout_article::Clamp32;

namespace {

// The line at y, or the last line; its top in `top`. Null without lines.
const CLine* LineAt(const CLineList& lines, std::int32_t contentTop, std::int32_t y, std::int64_t& top) {
  top = contentTop;
  for (std::size_t i = 0; i < lines.GetCount(); ++i) {
    const CLine& line = lines.GetAt(i);
    // A y above the content also yields the first line, so callers that need a true hit must check
    // the line's bounds themselves. The returned line's height is not yet added, which leaves top
    // at its upper edge.
    if (y < top + line.GetFullHeight() || i + 1 == lines.GetCount()) return &line;
    top += line.GetFullHeight();
  }
  return nullptr;
}

// The run of the line under x, and the positions of the runs before it in
// `before`; null past the line's runs, `before` then their sum.
CRun* RunUnderX(const std::vector<std::unique_ptr<CRun>>& runs, const CLine& line, std::int64_t x,
                std::int64_t& before) {
  before = 0;
  // The line's end index is limited to the number of runs, so line data that reaches past the list
  // cannot lead to a read beyond it.
  const std::size_t last = std::min(line.m_posEndRun, runs.size());
  for (std::size_t r = line.m_posFirstRun; r < last; ++r) {
    CRun& run = *runs[r];
    const std::int64_t runX = run.GetLayoutValue();
    // The left edge belongs to the run and the right edge does not, so where two runs meet, x
    // falls in the second one.
    if (runX <= x && x < runX + run.GetTotalWidth()) return &run;
    before += run.GetPositionCount();
  }
  return nullptr;
}

}  // namespace

CPoint CPara::PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) {
  if (height != nullptr) *height = 0;
  std::int64_t top = GetContentTop();
  for (std::size_t i = 0; i < m_lines.GetCount(); ++i) {
    const CLine& line = m_lines.GetAt(i);
    const std::int64_t lineEnd = std::int64_t{line.m_nStart} + line.m_nCount - (line.m_bLast != 0 ? 1 : 0);
    const bool holds = line.m_nStart <= position && position < std::int64_t{line.m_nStart} + line.m_nCount;
    // A position on a line break belongs to two places. If line one holds 0 to 9, position 10 is
    // shown at its end when end is false, and at the start of line two when end is true.
    if (!holds && !(!end && position == lineEnd)) {
      top += line.GetFullHeight();
      continue;
    }
    if (height != nullptr) *height = line.GetFullHeight();
    const std::int64_t offset = std::int64_t{position} - line.m_nStart;
    // Stays the result when the line has no runs to measure.
    std::int64_t x = line.m_nLeft;
    std::int64_t before = 0;
    const std::size_t last = std::min(line.m_posEndRun, m_runs.size());
    for (std::size_t r = line.m_posFirstRun; r < last; ++r) {
      CRun& run = *m_runs[r];
      const std::int32_t n = run.GetPositionCount();
      // With >= a position between two runs is measured at the end of the earlier one, not at the
      // start of the next.
      if (before + n >= offset) {
        const std::int32_t inRun = run.PositionToX(dc, static_cast<std::int32_t>(offset - before));
        // PositionToX measures from the run's reading start, which in a right-to-left run is its
        // right edge.
        x = run.IsRightToLeft() ? std::int64_t{run.GetLayoutValue()} + run.GetTotalWidth() - inRun
                                : std::int64_t{run.GetLayoutValue()} + inRun;
        break;
      }
      before += n;
    }
    if (m_pStyle->IsRightToLeft()) x = std::int64_t{m_nLayoutWidth} - x;
    return CPoint{Clamp32(x), Clamp32(top)};
  }
  // No line holds the position: the point is the origin and the height stays 0.
  return CPoint{0, 0};
}

std::int32_t CPara::PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) {
  bool in = false;
  std::int32_t result = 0;
  std::int64_t top = 0;
  if (m_pStyle->IsRightToLeft()) x = Clamp32(std::int64_t{m_nLayoutWidth} - x);
  if (const CLine* line = LineAt(m_lines, GetContentTop(), y, top)) {
    const std::int64_t boxEnd = std::int64_t{line->m_nLeft} + line->m_nRoom;
    if (x > boxEnd) {
      result = LineEnd(line->m_nStart, line);
      // On the last line a point more than half a line height past the box means the position
      // behind the text. With a height of 20, 10 units past stays at the line end and 11 goes one
      // further.
      if (line->m_bLast != 0 && x - boxEnd > line->GetFullHeight() / 2) ++result;
    } else if (x <= line->m_nLeft) {
      in = true;
      result = LineStart(line->m_nStart, line);
    } else {
      in = true;
      std::int64_t before = 0;
      if (CRun* run = RunUnderX(m_runs, *line, std::min<std::int64_t>(x, boxEnd), before)) {
        const std::int32_t at = run->XToNearestPosition(dc, Clamp32(x - run->GetLayoutValue()));
        // Right-to-left runs count from the other side: in a run of 8, a result of 3 becomes
        // position 5.
        before += run->IsRightToLeft() ? run->GetPositionCount() - at : at;
      } else {
        // Past the last run but still inside the box: the end of the line's text, leaving out the
        // extra position that the last line counts.
        before = std::max(0, line->m_nCount - (line->m_bLast != 0 ? 1 : 0));
        in = false;
      }
      // The position after the whole count is no longer on this line, so the point is reported as
      // outside.
      if (before == line->m_nCount) in = false;
      result = Clamp32(line->m_nStart + before);
    }
  }
  if (inside != nullptr) *inside = in;
  return result;
}

std::int32_t CPara::PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** hit) {
  if (hit != nullptr) *hit = nullptr;
  std::int64_t top = 0;
  if (m_pStyle->IsRightToLeft()) x = Clamp32(std::int64_t{m_nLayoutWidth} - x);
  const CLine* line = LineAt(m_lines, GetContentTop(), y, top);
  if (line == nullptr) return -1;
  std::int64_t before = 0;
  CRun* run = RunUnderX(m_runs, *line, x, before);
  // Unlike PositionFromPoint, this does not settle for the nearest position: a point beside the
  // runs gives -1, and hit is set only on success.
  if (run == nullptr) return -1;
  const std::int32_t at = run->XToPosition(dc, Clamp32(x - run->GetLayoutValue()));
  before += run->IsRightToLeft() ? run->GetPositionCount() - at : at;
  // A right-to-left run can yield its full count at the left edge, which may lie one past the
  // line.
  if (before < 0 || before >= line->m_nCount) return -1;
  if (hit != nullptr) *hit = run;
  return Clamp32(line->m_nStart + before);
}

CHotSpot* CPara::HotSpotFromPoint(CDC* /*dc*/, std::int32_t x, std::int32_t y) {
  if (y < 0) return nullptr;
  if (m_pStyle->IsRightToLeft()) x = Clamp32(std::int64_t{m_nLayoutWidth} - x);
  const std::int32_t t = m_nTextTop;
  const std::int32_t indent = GetLeftIndent(t);
  const auto hitFloat = [&](CRun* floating, std::int64_t left) -> CHotSpot* {
    if (floating == nullptr || (floating->GetFlags() & (CRun::kLink | CRun::kOwnHotSpots)) == 0) return nullptr;
    const std::int32_t width = floating->GetTotalWidth();
    const std::int32_t height = floating->GetHeight();
    // Both edges count as inside here, unlike in RunUnderX. Floats start at the text top, not at
    // the top of a line.
    if (x < left || x > left + width || y < t || y > std::int64_t{t} + height) return nullptr;
    return CRun::HitTest(floating, Clamp32(x - left), Clamp32(std::int64_t{y} - t), CRect{0, 0, width, height});
  };
  // The float lies left of the text with a margin between: an indent of 700, a width of 600 and a
  // scaled margin of 100 put its left edge at 0. The width is worked out before hitFloat tests for
  // null, hence the check in the argument.
  if (CHotSpot* spot = hitFloat(m_pLeftFloat.get(),
                                std::int64_t{indent} - (m_pLeftFloat ? m_pLeftFloat->GetTotalWidth() : 0) -
                                    ScaleX(kFloatMargin))) {
    return spot;
  }
  if (m_pRightFloat != nullptr) {
    if (CHotSpot* spot =
            hitFloat(m_pRightFloat.get(), std::int64_t{indent} + GetLineWidth(t) + ScaleX(kFloatMargin))) {
      return spot;
    }
  }
  std::int64_t top = 0;
  const CLine* line = LineAt(m_lines, GetContentTop(), y, top);
  // LineAt falls back to the first or last line, so a y above or below the text has to be turned
  // away here.
  if (line == nullptr || y < top || y >= top + line->GetFullHeight()) return nullptr;
  std::int64_t before = 0;
  CRun* run = RunUnderX(m_runs, *line, x, before);
  if (run == nullptr) return nullptr;
  const std::int32_t inRunX = Clamp32(x - run->GetLayoutValue());
  const std::int32_t inLineY = Clamp32(std::int64_t{y} - top);
  // A stack's lines hang from the line's baseline, which only the line knows.
  if (run->GetObjectType() == MFCObjectType::InterlinearRun) {
    return static_cast<CInterlinearRun*>(run)->HitTestStack(inRunX, inLineY, line->GetBaseline());
  }
  return CRun::HitTest(run, inRunX, inLineY, CRect{0, 0, run->GetTotalWidth(), run->GetHeight()});
}

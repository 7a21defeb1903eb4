// A paragraph's minimum and maximum widths, as an enclosing table measures
// its cells.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/icu/word_break_iterator.h"
#include "layout/article/line.h"
#include "layout/article/para.h"
#include "layout/article/paragraph_info.h"
#include "layout/runs/run.h"
#include "layout/style/para_style.h"

namespace {

// The paragraph is laid out twice: at the narrow width with its runs split at the line breaks,
// then at the wide width with the runs joined again. The furthest line end of each pass becomes
// the minimum or the maximum, and both are stored with their heights. Later calls return the
// stored values until m_nMeasuredMin is -1 again. Measuring leaves the paragraph without lines, so
// they must be built afresh before use.
constexpr std::int32_t kNarrowWidth = 10;
constexpr std::int32_t kWideWidth = 2000;
// Rejoins every split run, however wide the result.
constexpr std::int32_t kNoMergeLimit = std::numeric_limits<std::int32_t>::max();

std::int32_t WidestLineEnd(const CLineList& lines) {
  std::int32_t widest = 0;
  for (std::size_t i = 0; i < lines.GetCount(); ++i) widest = std::max(widest, lines.GetAt(i).m_nRight);
  return widest;
}

}  // namespace

void CPara::MeasureMinMax(CDC* dc, CSize& minimum, CSize& maximum) {
  if (m_nMeasuredMin == -1) {
    MergeRuns(dc, kNoMergeLimit);
    m_lines.RemoveAll();

    // Split the runs at every break so that each word may stand on a line
    // of its own.
    if ((m_pStyle->m_wStyleFlags & CParaStyle::kNoWrap) == 0) {
      ParseLoadAt();
      if (const ParaBreakRecord* breaks = m_pBreakInfo.get()) {
        const auto& bits = breaks->bitSets[kLineBreakSet];
        std::size_t run = 0;
        std::int64_t runStart = 0;
        for (std::size_t p = 1; p < bits.size() && run < m_runs.size(); ++p) {
          if (!bits[p]) continue;
          // With runs of 4 and 6 positions, a break at 4 moves on to the second run with inside at
          // 0: the runs already part there and no split is needed.
          while (run < m_runs.size() && runStart + m_runs[run]->GetPositionCount() <= static_cast<std::int64_t>(p)) {
            runStart += m_runs[run]->GetPositionCount();
            ++run;
          }
          if (run >= m_runs.size()) break;
          const auto inside = static_cast<std::int32_t>(static_cast<std::int64_t>(p) - runStart);
          if (inside <= 0) continue;
          if (auto tail = m_runs[run]->SplitAt(dc, inside)) {
            // The tail starts at p, so runStart moves there and later breaks are counted from the
            // tail's start.
            runStart += m_runs[run]->GetPositionCount();
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(run + 1), std::move(tail));
            ++run;
          }
        }
      }
    }

    if (m_nLayoutWidth == 0) CalcRunWidths(dc);
    m_nLayoutWidth = kNarrowWidth;
    m_nMinWidth = 0;
    BuildLines(dc);
    // Read before the wide pass, whose height is taken from the same field.
    m_nNarrowHeight = m_nLayoutHeight;
    const std::int32_t narrowest = WidestLineEnd(m_lines);

    MergeRuns(dc, kNoMergeLimit);
    m_lines.RemoveAll();
    m_bNoAlign = 1;
    CPara::Layout(dc, kWideWidth);
    m_bNoAlign = 0;
    const std::int32_t widest = WidestLineEnd(m_lines);
    m_nWideHeight = m_nLayoutHeight;

    MergeRuns(dc, kNoMergeLimit);
    m_lines.RemoveAll();
    // ParseLoadAt keeps a record that exists, so it is dropped here to have the next call parse
    // again.
    ResetBreakInfo();
    m_nMeasuredMin = narrowest;
    m_nMeasuredMax = widest;
  }
  minimum = CSize{m_nMeasuredMin, m_nNarrowHeight};
  maximum = CSize{m_nMeasuredMax, m_nWideHeight};
}

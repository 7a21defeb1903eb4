// Range deletion, and the edit operations this platform does not provide.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/runs/run.h"

// Deletes a range of positions from a paragraph, handing the removed runs to the caller if asked,
// and answers the other edit calls with a notice or a zero result. DeleteRange walks the runs,
// shortens or splits those at the edges of the range, then corrects the length and lays the
// paragraph out again. CParaList::QueryEditAt turns a list position into one inside a paragraph
// and passes it on.
void CPara::DeleteRange(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t& repaint, bool keep,
                        std::vector<std::unique_ptr<CRun>>* kept) {
  if (start > end) std::swap(start, end);
  if (start == end) return;
  keep = keep && kept != nullptr;
  // p counts positions as they were before the deletion, so it advances by a run's full count even
  // when the run shrinks or leaves. With runs of 5, 5 and 5 and the range 3 to 12, 2 positions go
  // from the first, 5 from the second and 2 from the third.
  std::int32_t p = 0;
  std::size_t i = 0;
  while (i < m_runs.size() && p < end) {
    CRun& run = *m_runs[i];
    const std::int32_t count = run.GetPositionCount();
    const std::int32_t runEnd = p + count;
    if (runEnd <= start) {
      p = runEnd;
      ++i;
      continue;
    }
    if (p >= start && runEnd <= end) {
      // Wholly inside: out of the paragraph.
      std::unique_ptr<CRun> taken = std::move(m_runs[i]);
      m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
      if (keep) {
        VESTAMAR_PORT_NOTICE();
        kept->push_back(std::move(taken));
      }
      // i stays, because the erase moved the next run into this slot.
      p = runEnd;
      continue;
    }
    const std::int32_t from = std::max(start, p) - p;
    const std::int32_t to = std::min(end, runEnd) - p;
    if (!keep) {
      run.DeleteRange(dc, from, to - from);
      p = runEnd;
      ++i;
      continue;
    }
    // Split off the cut part and keep it; the rest stays.
    std::unique_ptr<CRun> middle = from > 0 ? run.SplitAt(dc, from) : nullptr;
    CRun* cut = middle != nullptr ? middle.get() : (from == 0 ? &run : nullptr);
    if (cut == nullptr) {
      p = runEnd;
      ++i;
      continue;
    }
    // To cut 3 to 7 out of a run of 10, the first split leaves 3 positions in place, and this one,
    // at 4 within the cut part, frees the last 3 as the tail.
    std::unique_ptr<CRun> tail = to < count ? cut->SplitAt(dc, to - from) : nullptr;
    std::size_t at = i + 1;
    if (middle != nullptr) {
      kept->push_back(std::move(middle));
    } else {
      kept->push_back(std::move(m_runs[i]));
      m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
      at = i;
    }
    const bool hasTail = tail != nullptr;
    if (hasTail) m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(at), std::move(tail));
    p = runEnd;
    i = at + (hasTail ? 1 : 0);
  }
  m_nLength -= end - start;
  ResetBreakInfo();
  if (end == p + 1) {
    m_nLayoutWidth = 0;  // the lines are built again at the next layout
  } else if (end <= p) {
    const std::int32_t height = m_nLayoutHeight;
    CalcRunWidths(dc);
    relayout(dc);
    repaint = std::max(repaint, m_nLayoutHeight == height ? 5 : 6);
  }
}

std::int32_t CPara::FormatRange(std::int32_t start, std::int32_t end, std::int32_t /*value*/) {
  if (start > end) std::swap(start, end);
  std::int32_t p = 0;
  bool first = true;
  for (const auto& run : m_runs) {
    if (p >= end) break;
    const std::int32_t count = run->GetPositionCount();
    if (p + count > start && run->GetObjectType() == MFCObjectType::CharRun) {
      // The notice comes from the second text run in the range onward; no run is changed.
      if (!first) VESTAMAR_PORT_NOTICE();
      first = false;
    }
    p += count;
  }
  return 0;
}

std::int32_t CPara::QueryEditAt(std::int32_t /*position*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

std::int32_t CPara::EditQueryA() {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

std::int32_t CPara::EditQueryB() {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

void CPara::EditAtPositionA(std::int32_t /*a*/, std::int32_t /*position*/) { VESTAMAR_PORT_NOTICE(); }

void CPara::EditAtPositionB(std::int32_t /*a*/, std::int32_t /*position*/) { VESTAMAR_PORT_NOTICE(); }

void CPara::EditAtPositionC(std::int32_t /*a*/, std::int32_t /*position*/) { VESTAMAR_PORT_NOTICE(); }

std::int32_t CParaList::QueryEditAt(std::int32_t position) {
  std::int64_t pos = 0;
  for (CPara* para : paras_) {
    // With paragraphs of 10 and 20 positions, position 12 fails 12 < 10, passes 12 < 30 and
    // reaches the second paragraph as 2.
    if (position < pos + para->m_nLength) {
      para->QueryEditAt(layout_article::Clamp32(position - pos));
      break;
    }
    pos += para->m_nLength;
  }
  return 0;
}

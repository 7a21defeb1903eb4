// Recounting stored lengths after runs changed without bookkeeping.
#include <cstdint>
#include <memory>

#include "core/log/log.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/runs/run.h"

using layout_article::Clamp32;

void CPara::ApplyFormatRange(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) {
  ApplyFormat(dc, start, end, change);
}

// Counts afresh from the runs and ignores the stored length, so it can follow a change that left
// m_nLength stale. CParaList::RecalcLengths depends on this for each of its paragraphs.
void CPara::RecalcLengths() {
  std::int64_t sum = 0;
  for (const std::unique_ptr<CRun>& run : m_runs) {
    constexpr std::uint16_t kLinkWithoutPositions = CRun::kLinkRun | CRun::kNoPositions;
    // Only a run with both bits set is changed, and the mark comes off before the run is counted,
    // so the sum matches the state the run keeps.
    if ((run->GetState() & kLinkWithoutPositions) == kLinkWithoutPositions)
      run->SetState(static_cast<std::uint16_t>(run->GetState() & ~CRun::kNoPositions));
    sum += run->GetPositionCount();
  }
  // The extra 1 is the paragraph's own end position: runs of 5 and 3 positions give 9, and a
  // paragraph without runs still has length 1.
  const std::int32_t length = Clamp32(sum + 1);
  if (length != m_nLength && LogLevelEnabled(kLogDebug)) {
    LogMessage(kLogDebug, "RecalcLengths", "Resetting CPara from %d to %d", m_nLength, length);
  }
  m_nLength = length;
}

void CParaList::RecalcLengths() {
  std::int64_t sum = 0;
  for (CPara* para : paras_) {
    if (para == nullptr) continue;
    // The paragraph must be recounted before its length is added, or the sum would take in the
    // stale value. Paragraphs of 9 and 1 give a list length of 10.
    para->RecalcLengths();
    sum += para->m_nLength;
  }
  // Every end position counts: HTML table cells rely on it.
  const std::int32_t length = Clamp32(sum);
  if (length != m_nLength && LogLevelEnabled(kLogDebug)) {
    LogMessage(kLogDebug, "RecalcLengths", "Resetting CParaList from %d to %d", m_nLength, length);
  }
  m_nLength = length;
}

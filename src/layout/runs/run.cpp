/*
 * Supplies the behaviour of a run with no content: no size, nothing to draw, no place to break,
 * and a copy that writes at most a line break. Kinds with content override what they need, while
 * the position, visibility and copy tests here are shared by them all. HitTest works across kinds
 * and answers for plain links with one hot spot that each such hit refills.
 */
#include "layout/runs/run.h"

#include "layout/base/copy_sink.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/runs/run_visitor.h"

namespace {

// The one hot spot that every link run's hit test fills.
CHotSpot& SharedLinkHotSpot() {
  // A single object for the whole program, so comparing addresses is enough for
  // IsSharedLinkHotSpot.
  static CHotSpot hotSpot;
  return hotSpot;
}

}  // namespace

std::int32_t CRun::GetAscent() const { return IsHidden() ? 0 : m_nHeight; }

void CRun::Measure(CDC*) {
  m_nWidth = 0;
  m_nHeight = 0;
}

std::unique_ptr<CRun> CRun::BreakWithinWidth(CDC*, std::int32_t) { return nullptr; }
std::unique_ptr<CRun> CRun::BreakAnywhereWithinWidth(CDC*, std::int32_t) { return nullptr; }
std::unique_ptr<CRun> CRun::SplitAt(CDC*, std::int32_t) { return nullptr; }
std::unique_ptr<CRun> CRun::SplitOffLastWord(CDC*) { return nullptr; }

bool CRun::Draw(CDC*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return true; }

void CRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t) {
  if (IsCopied(sink, false)) WriteLineBreak(sink, start);
}

void CRun::DeleteRange(CDC*, std::int32_t, std::int32_t) {}

std::int32_t CRun::PositionToX(CDC*, std::int32_t position) {
  // The first half of the positions maps to the left edge, the rest to the right. With 5 positions
  // the limit is 3: 0 to 2 give 0, 3 and up give the width.
  return position < (GetPositionCount() + 1) / 2 ? 0 : m_nWidth;
}

std::int32_t CRun::XToNearestPosition(CDC*, std::int32_t x) {
  if (x < m_nWidth / 2 || (m_wState & kNoPositions) != 0) return 0;
  return GetPositionCount();
}

std::int32_t CRun::XToPosition(CDC*, std::int32_t) { return 0; }

CHotSpot* CRun::HitTestHotSpot(std::int32_t, std::int32_t) { return nullptr; }
CHotSpot* CRun::GetHotSpot(std::int32_t) { return nullptr; }

bool CRun::Accept(HvrUtil::IRunVisitor& visitor, std::int32_t start, std::int32_t end, std::int32_t offset) {
  return visitor.VisitRun(this, start, end, offset);
}

std::int32_t CRun::GetPositionCount() const {
  if ((m_wState & kNoPositions) != 0) return 0;
  // Tests the raw flag, not HasLineBreak, so hiding a run by kHidden does not change its count: 4
  // positions of content and a break make 5.
  return GetLength() + ((m_wFlags & kLineBreak) != 0 ? 1 : 0);
}

std::int32_t CRun::GetTotalWidth() const { return IsHidden() ? 0 : m_nWidth + m_nLeadWidth + m_nTrailWidth; }

bool CRun::IsCopied(const ICopySink& sink, bool force) const {
  const std::uint32_t flags = sink.GetFlags();
  if (!force && (m_wFlags & kHidden) != 0) return false;
  if ((flags & CD_SKIP_FLAGGED_RUNS) != 0 && (m_wFlags & kHidable) != 0) return false;
  // Hint text tests kNonIndex in place of kStateHidden. That mask, 0x018D, lacks bit 0x0002, so a
  // run hidden by state alone is still copied.
  if ((flags & CD_HINT_TEXT) != 0) return (m_wState & kNonIndex) == 0;
  return (m_wState & kStateHidden) == 0;
}

void CRun::WriteLineBreak(ICopySink& sink, std::int32_t start) const {
  // The break is position 0, so a copy that starts further in leaves it out.
  if ((m_wFlags & kLineBreak) == 0 || start != 0) return;
  const std::uint32_t flags = sink.GetFlags();
  // The first matching form wins when a sink has several flags set; with none of them nothing is
  // written.
  if ((flags & CD_TEXT8) != 0) {
    sink.WriteBytes("\r\v", 2);
  } else if ((flags & CD_RTF) != 0) {
    sink.WriteBytes("\\line ");
  } else if ((flags & CD_ANY_HTML) != 0) {
    sink.WriteText(u"<br />");
  } else if ((flags & (CD_UNICODE | CD_UNICODE_LANG | CD_RICH_TEXT | CD_LANGUAGE_RUNS)) != 0) {
    sink.WriteText(u" ", 1);
  }
}

bool CRun::IsSharedLinkHotSpot(const CHotSpot* hotSpot) { return hotSpot == &SharedLinkHotSpot(); }

CHotSpot* CRun::HitTest(CRun* run, std::int32_t x, std::int32_t y, const CRect& rect) {
  if (run == nullptr) return nullptr;
  if ((run->m_wFlags & kOwnHotSpots) != 0) {
    // A miss on the run's own hot spots falls through to the link test below.
    if (CHotSpot* own = run->HitTestHotSpot(x, y)) return own;
  }
  // A stack answers for the runs of its lines.
  if (run->GetObjectType() == MFCObjectType::InterlinearRun) return run->HitTestHotSpot(x, y);
  if ((run->m_wFlags & kLink) == 0) return nullptr;
  CHotSpot& shared = SharedLinkHotSpot();
  // A fresh hot spot: the positions a caller may have set go back to -1.
  shared = CHotSpot();
  shared.SetRect(rect);
  shared.SetRun(run);
  return &shared;
}

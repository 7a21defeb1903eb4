// Raw and index positions of a paragraph, run and mark look-ups by position,
// range walks, and the lines that hold positions.
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "layout/article/para.h"
#include "layout/article/range_functor.h"
#include "layout/runs/mark_run.h"
#include "layout/runs/run.h"
#include "layout/style/para_style.h"
#include "refs/scr/ext_scr.h"
#include "refs/scr/scr_scheme.h"

namespace {

// Positions are found by walking the runs in order and adding up their position counts. Raw
// positions count every run, while index positions leave out the runs that answer IsNonIndex. The
// sums are kept in 64 bits and narrowed only for the result. The line look-ups use the stored
// lines, with their first and end run, so they hold only as long as the lines match the runs.
bool NameEquals(const std::string& a, const char* b) { return b != nullptr && strcasecmp(a.c_str(), b) == 0; }

// A scripture mark's name is its scheme's; a named-data mark's its data
// type's. Other marks and runs have none.
bool IsMarkNamed(const CRun& run, const char* name) {
  if (run.GetObjectType() != MFCObjectType::MarkRun) return false;
  const auto& mark = static_cast<const CMarkRun&>(run);
  if (mark.GetMarkType() == CMarkRun::kScripture) {
    const refs::CExtScr* scr = mark.GetScriptureReference();
    if (scr == nullptr) return false;
    if (const refs::CScrScheme* scheme = scr->GetScheme()) return NameEquals(scheme->GetKeyName(), name);
    // Without a scheme object the reference's own scheme text is compared, so such a mark can
    // still be found, though MarkText gives it an empty text.
    return NameEquals(scr->GetSchemeText(), name);
  }
  if (mark.GetMarkType() == CMarkRun::kTypedReference) return NameEquals(mark.GetDataTypeName(), name);
  return false;
}

// A scripture reference as "scheme.1.2.3" in lower case; empty without a
// scheme, without values, or with more values than the scheme has levels.
std::string MarkText(const CMarkRun& mark) {
  if (mark.GetMarkType() != CMarkRun::kScripture) return {};
  const refs::CExtScr* scr = mark.GetScriptureReference();
  if (scr == nullptr || scr->GetScheme() == nullptr || scr->GetValueCount() == 0 ||
      scr->GetValueCount() > scr->GetFieldCount()) {
    return {};
  }
  return scr->ToString();
}

}  // namespace

// The flag picks the side when an index falls where non-index runs stand. With an indexed run of
// 5, a non-index run of 3 and an indexed run of 4, index 5 gives raw 5 with before set and raw 8
// without. An index past the end gives the raw total.
std::int32_t CPara::IndexToNonIndex(std::int32_t index, bool before) const {
  std::int64_t raw = 0;
  std::int64_t idx = 0;
  for (const auto& run : m_runs) {
    const std::int32_t n = run->GetPositionCount();
    raw += n;
    if (!run->IsNonIndex()) idx += n;
    if (before ? idx >= index : idx > index) return static_cast<std::int32_t>(raw + (index - idx));
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(raw, INT32_MAX));
}

std::int32_t CPara::NonIndexToIndex(std::int32_t raw) const {
  std::int64_t end = 0;
  std::int64_t idx = 0;
  for (const auto& run : m_runs) {
    const std::int64_t start = end;
    const std::int32_t n = run->GetPositionCount();
    end += n;
    if (run->IsNonIndex()) continue;
    idx += n;
    // A raw position inside a non-index run takes the start of the next indexed run. With runs of
    // 5, 3 (non-index) and 4, raw 6 gives 9 + 8 - 12 = 5, and raw 10 gives 7.
    if (raw < end) return static_cast<std::int32_t>(idx + std::max<std::int64_t>(raw, start) - end);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(idx, INT32_MAX));
}

// Appends the runs that begin at or after start; one that begins earlier and reaches past it is
// left out. Both start and the results count from offset. With indexOnly the skipped runs do not
// advance the count, so the results are index positions. The pointers are borrowed from m_runs.
void CPara::GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts,
                   std::int32_t offset, bool indexOnly) const {
  std::int64_t p = offset;
  for (const auto& run : m_runs) {
    if (indexOnly && run->IsNonIndex()) continue;
    if (p >= start) {
      runs.push_back(run.get());
      starts.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(p, INT32_MAX)));
    }
    p += run->GetPositionCount();
  }
}

std::int32_t CPara::FindMarkForward(std::int32_t position, const char* name, std::string& text) const {
  if (position > m_nLength) return -1;
  std::int64_t s = 0;
  for (const auto& run : m_runs) {
    // The mark must begin after the position, so repeated calls with the last answer move on. Only
    // a negative position can find a mark at 0.
    if ((position < 0 || s > position) && IsMarkNamed(*run, name)) {
      text = MarkText(static_cast<const CMarkRun&>(*run));
      return static_cast<std::int32_t>(s);
    }
    s += run->GetPositionCount();
    if (s > INT32_MAX) break;
  }
  return -1;
}

std::int32_t CPara::FindMarkBackward(std::int32_t position, const char* name, std::string& text) const {
  if (position == -1 || position >= m_nLength) position = m_nLength;
  if (position <= 0) return -1;
  // Run starts are counted down from one less than the length, the last place belonging to an
  // end-of-paragraph run that has no positions of its own. With length 11 and runs of 4, 1, 5 and
  // 0, the second run comes out at 4, as in the forward search.
  std::int64_t s = std::int64_t{m_nLength} - 1;
  for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
    s -= (*it)->GetPositionCount();
    if (s < position && IsMarkNamed(**it, name)) {
      text = MarkText(static_cast<const CMarkRun&>(**it));
      return static_cast<std::int32_t>(s);
    }
  }
  return -1;
}

// The functor gets BeginPara, the runs, ParaOffset and EndPara, in that order. A false from
// BeginPara or a run ends the walk at once, without EndPara. An empty range returns true with no
// call made.
bool CPara::WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                      std::int32_t offset) {
  if (end < start) std::swap(start, end);
  if (start == end) return true;
  if (!functor.BeginPara(this, start, end, offset)) return false;
  std::int64_t p = 0;
  for (const auto& run : m_runs) {
    if (p >= end) break;
    const std::int32_t n = run->GetPositionCount();
    // The second test lets in a run without positions that stands right at start. With runs of 4
    // and 6 and the range 2 to 7, the first gets 2 to 4 and the second 0 to 3.
    if (start < p + n || start == p) {
      const auto from = static_cast<std::int32_t>(std::max<std::int64_t>(0, start - p));
      const auto to = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(n, end - p)));
      const auto at = static_cast<std::int32_t>(std::clamp<std::int64_t>(offset + p, INT32_MIN, INT32_MAX));
      if (!run->Accept(functor, from, to, at)) return false;
    }
    p += n;
  }
  functor.ParaOffset(this, offset);
  return functor.EndPara(this);
}

CLine* CPara::FindLine(std::int32_t position) const {
  for (std::size_t i = 0; i < m_lines.GetCount(); ++i) {
    CLine& line = m_lines.GetAt(i);
    // The end is exclusive, so a line without positions never matches, and the sum is taken in 64
    // bits to keep it from overflowing.
    if (line.m_nStart <= position && std::int64_t{position} < std::int64_t{line.m_nStart} + line.m_nCount) return &line;
  }
  return nullptr;
}

std::int32_t CPara::LineStart(std::int32_t position, const CLine* line) const {
  if (line == nullptr) line = FindLine(position);
  if (line == nullptr) return 0;
  // Right-to-left runs that open the line start at its far end.
  std::int64_t result = line->m_nStart;
  // The stored run indexes are capped at the number of runs. A line at 10 that opens with a
  // right-to-left run of 3 gives 13.
  const std::size_t end = std::min(line->m_posEndRun, m_runs.size());
  for (std::size_t i = line->m_posFirstRun; i < end && m_runs[i]->IsRightToLeft(); ++i) {
    result += m_runs[i]->GetPositionCount();
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(result, INT32_MAX));
}

std::int32_t CPara::LineEnd(std::int32_t position, const CLine* line) const {
  if (line == nullptr) line = FindLine(position);
  if (line == nullptr) return position;
  const std::size_t first = std::min(line->m_posFirstRun, m_runs.size());
  const std::size_t end = std::min(line->m_posEndRun, m_runs.size());
  if (end > first && m_runs[end - 1]->IsRightToLeft()) {
    // Before the right-to-left runs that close the line.
    std::size_t group = end;
    while (group > first && m_runs[group - 1]->IsRightToLeft()) --group;
    std::int64_t result = line->m_nStart;
    for (std::size_t i = first; i < group; ++i) result += m_runs[i]->GetPositionCount();
    return static_cast<std::int32_t>(std::min<std::int64_t>(result, INT32_MAX));
  }
  // The last position on the line, not the one after it: a line at 10 with 5 positions gives 14,
  // and an empty one gives 10.
  return line->m_nStart + std::max(line->m_nCount, 1) - 1;
}

std::int32_t CPara::GetContentTop() const {
  const CParaStyle& style = *m_pStyle;
  std::int64_t top = ScaleY(style.m_nSpaceBefore);
  // A paragraph joined to the one above has no top border of its own here, and the border spacing
  // counts only when the border has a width.
  if (m_bJoinAbove == 0 && style.m_brTop.m_nBorderWidth != 0) {
    top += ScaleY(std::int64_t{style.m_brTop.m_nBorderWidth} + style.m_brTop.m_nBorderSpacing);
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX));
}

/*
 * Resolves a window point in steps that build on each other: the window names the list and its
 * first paragraph, the list turns the local point into a position and a run, and the word, hot
 * spot and references follow from those. A point on a character, one in the text area but on no
 * character, and one beside the text each fill different members. Whatever a step does not reach
 * keeps the -1 or null set by Reset. Positions are relative to the list hit, and GetRange adds
 * positionBase when handing them out.
 */
#include "layout/display/point_info.h"

#include <vector>

#include "core/collections/object.h"
#include "layout/article/clamp32.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/runs/run.h"

using layout_article::Clamp32;

CPointInfo::CPointInfo() { Reset(); }

void CPointInfo::Reset() {
  point = screenPoint = listPoint = positionPoint = CPoint{-1, -1};
  list = nullptr;
  firstPara = nullptr;
  paraAtPosition = nullptr;
  run = nullptr;
  hotSpot = nullptr;
  position = nearestPosition = paraStart = positionBase = rangeStart = rangeEnd = -1;
  referencesInMargin = false;
  further = {-1, -1, -1, -1};
  references.Reset();
}

// Pointers are copied as they are, so both records then name the same list, run and hot spot.
void CPointInfo::CopyTo(CPointInfo* other) const {
  if (other == nullptr || other == this) return;
  other->point = point;
  other->screenPoint = screenPoint;
  other->listPoint = listPoint;
  other->positionPoint = positionPoint;
  other->list = list;
  other->firstPara = firstPara;
  other->paraAtPosition = paraAtPosition;
  other->run = run;
  other->position = position;
  other->paraStart = paraStart;
  other->nearestPosition = nearestPosition;
  other->rangeStart = rangeStart;
  other->rangeEnd = rangeEnd;
  other->hotSpot = hotSpot;
  other->referencesInMargin = referencesInMargin;
  other->further = further;
}

// With a word at 12 to 17 and a base of 20 the result is 32 to 37. Without a word both range
// members are -1, and a nearest position of 14 gives 34 twice. Either output pointer may be null.
void CPointInfo::GetRange(std::int32_t* start, std::int32_t* end) const {
  std::int64_t s = nearestPosition;
  std::int64_t e = nearestPosition;
  if (rangeStart != rangeEnd) {
    s = rangeStart;
    e = rangeEnd;
  }
  if (start != nullptr) *start = Clamp32(s + positionBase);
  if (end != nullptr) *end = Clamp32(e + positionBase);
}

void CPointInfo::GetPointInfo(CFEdit* window, CPoint at) {
  if (window == nullptr) return;
  // Released at the end of the method, so a return added in between would have to release it too.
  CDC* dc = window->GetDC();
  Reset();
  references.SetTitle(window->GetTitle());

  CPoint local;
  CParaList* hit = nullptr;
  CPara* first = nullptr;
  window->ListFromPoint(at, &local, &hit, &first);
  point = at;
  if (hit != nullptr) {
    listPoint = local;
    list = hit;
    firstPara = first;
    // When the last paragraph of the list flows on, points in the header rectangle count as text
    // as well.
    const bool inText = PointInWindowRect(window->GetTextRect(), at) ||
                        (hit->LastParaFlowsOn() && PointInWindowRect(window->GetHeaderRect(), at));
    if (inText) {
      position = hit->PositionFromPointInText(dc, first, local.x, local.y, &run);
      if (position == -1) {
        // The run is cleared together with the missed position, so a run in the record means a
        // character was hit.
        run = nullptr;
        bool atLineEnd = false;
        nearestPosition = hit->PositionFromPoint(dc, first, local.x, local.y, &atLineEnd);
      } else {
        std::int32_t height = 0;
        positionPoint = hit->PointFromPosition(dc, first, position, &height, false);
        std::int32_t start = 0;
        paraAtPosition = hit->GetParaAt(position, &start);
        paraStart = start;
        CParaList* header = window->GetHeaderList();
        positionBase = hit == window->GetBodyList() && header != nullptr ? header->m_nLength : 0;
        nearestPosition = position;

        // An interlinear run is selected whole.
        const std::int32_t runStart = run != nullptr ? hit->FindRun(run) : -1;
        // The end is exclusive: a run starting at 30 with 5 positions gives 30 to 35.
        if (run != nullptr && run->GetObjectType() == MFCObjectType::InterlinearRun && runStart >= 0) {
          rangeStart = runStart;
          rangeEnd = Clamp32(std::int64_t{runStart} + run->GetPositionCount());
        } else {
          hit->GetWordAt(position, rangeStart, rangeEnd, false);
          // An empty word is stored as -1 twice, the same as no range at all.
          if (rangeStart == rangeEnd) rangeStart = rangeEnd = -1;
        }

        hotSpot = hit->HotSpotFromPoint(dc, first, local.x, local.y);
        if (hotSpot != nullptr && window->GetTitle() != nullptr) {
          // A run with several links: only the one under the point counts.
          if (run != nullptr && hotSpot->GetRun() == run && run->GetLinkSpans().size() > 1 && runStart >= 0) {
            // Narrows the references to one position within the run: position 47 in a run starting
            // at 40 gives the window 7 to 8. It has to be set before ParseHotSpot reads the links.
            const auto offset = static_cast<std::uint32_t>(position - runStart);
            references.SetRunWindow(static_cast<std::uint32_t>(runStart), offset, offset + 1);
          }
          references.ParseHotSpot(hotSpot);
        }
      }
    } else if (PointInWindowRect(window->GetClientRectField(), at)) {
      // The paragraphs append the runs beside the point to this list.
      std::vector<CRun*> runs;
      hit->FindMarginReferences(first, local, &runs, 0);
      for (CRun* beside : runs) references.ParseRun(beside);
      // Reset emptied the references, so a count above zero can only come from the runs just
      // parsed.
      referencesInMargin = references.GetCount() != 0;
    }
  }
  // Converted in place, and done even when no list was hit.
  screenPoint = at;
  window->ClientToScreen(&screenPoint);
  window->ReleaseDC(dc);
}

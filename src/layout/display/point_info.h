// CPointInfo: what lies under one point of a display window: the paragraph
// list hit (header or body), the character position and run there, the word
// or interlinear block around it, the hot spot, and the references the text
// there carries. The window keeps one and refills it for every pointer event;
// hover, tool tips, clicks and WordLink read it from there.
//
// Nothing it points to is owned except the references object.
#pragma once

#include <array>
#include <cstdint>

#include "layout/title/parsed_references.h"
#include "layout/winsys/geometry.h"

class CFEdit;
class CHotSpot;
class CPara;
class CParaList;
class CRun;

// A point is inside a window rectangle with its right and bottom edges.
inline bool PointInWindowRect(const CRect& rect, CPoint point) {
  return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

class CPointInfo {
 public:
  // The references object starts without a title.
  CPointInfo();
  CPointInfo(const CPointInfo&) = delete;
  CPointInfo& operator=(const CPointInfo&) = delete;

  // Every point (-1, -1), every pointer null, every position -1, the
  // references emptied.
  void Reset();
  // Copies everything but the position base and the references; the target
  // keeps its own. Nothing for a null target.
  void CopyTo(CPointInfo* other) const;
  // The word range, or the nearest position twice when the range is empty,
  // each plus the position base.
  void GetRange(std::int32_t* start, std::int32_t* end) const;
  // Fills the record for a window point; a null window leaves it unchanged.
  void GetPointInfo(CFEdit* window, CPoint point);

  CPoint point{-1, -1};
  CPoint screenPoint{-1, -1};
  // In the coordinates of the list hit.
  CPoint listPoint{-1, -1};
  // Where the list draws the character position.
  CPoint positionPoint{-1, -1};
  CParaList* list = nullptr;
  // The paragraph the list's coordinates count from.
  CPara* firstPara = nullptr;
  CPara* paraAtPosition = nullptr;
  // The run under the point; null when the point is on no text.
  CRun* run = nullptr;
  // The character under the point, or -1 over no text.
  std::int32_t position = -1;
  std::int32_t paraStart = -1;
  // The positions of the window before this list: the header's when the
  // body was hit under a header.
  std::int32_t positionBase = -1;
  std::int32_t nearestPosition = -1;
  std::int32_t rangeStart = -1;
  std::int32_t rangeEnd = -1;
  CHotSpot* hotSpot = nullptr;
  // The point is beside the text, and the runs there carry references.
  bool referencesInMargin = false;
  // Values the record carries for its users.
  std::array<std::int32_t, 4> further{-1, -1, -1, -1};
  HvrUtil::ParsedReferences references;

  bool HasReferences() const { return references.GetCount() != 0; }
};

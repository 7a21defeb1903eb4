// The display window's mouse and keys: presses, the drag loop, releases,
// double and right clicks, hover, the keys, and the hit tests they use. What
// the window cannot act on itself (clicks, hot spots, left/right/tab) goes to
// the parent window as a report.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "layout/article/clamp32.h"
#include "layout/article/para_list.h"
#include "layout/display/edit_message.h"
#include "layout/display/fedit.h"
#include "layout/display/point_info.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/runs/run.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// Options 0x8 and 0x10 together: a press only records its point.
constexpr std::uint32_t kPressPair = CFEdit::kPressOnly | CFEdit::kReportClicks;

constexpr int kShiftKey = 16;
constexpr int kControlKey = 17;

// Scroll codes of the keys.
constexpr unsigned kLineUp = 0;
constexpr unsigned kLineDown = 1;
constexpr unsigned kPageUp = 2;
constexpr unsigned kPageDown = 3;
constexpr unsigned kTop = 6;
constexpr unsigned kBottom = 7;

// Reports of the keys that leave the text: (virtual key << 16) | 1.
constexpr LPARAM kTabReport = 0x90001;
constexpr LPARAM kLeftReport = 0x250001;
constexpr LPARAM kRightReport = 0x270001;

// y goes in as the first word and x as the second, and each is cut to 16 bits, so a coordinate of
// -1 travels as 65535 and the receiver has to sign-extend it.
LPARAM PackPoint(CPoint point) {
  return static_cast<LPARAM>(MakeLong(static_cast<std::uint16_t>(point.y), static_cast<std::uint16_t>(point.x)));
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

// --- Hit tests ---

void CFEdit::ListFromPoint(CPoint point, CPoint* local, CParaList** list, CPara** first) const {
  // These defaults are the answer for a miss: point (-1, -1), no list, no paragraph. Each output
  // pointer is optional.
  CPoint at{-1, -1};
  CParaList* hit = nullptr;
  CPara* from = nullptr;
  if (bodyList_ != nullptr && PointInWindowRect(clientRect_, point)) {
    hit = bodyList_.get();
    from = topPara_;
    // Window to list coordinates: with textRect_.left 10 and hOffset_ 30, x 25 becomes 45. The sum
    // is done in 64 bits and clamped so extreme offsets cannot wrap. The hit area is clientRect_
    // but the origin is textRect_, so a point in the margin can come out negative.
    at = CPoint{Clamp32(std::int64_t{point.x} - textRect_.left + hOffset_),
                Clamp32(std::int64_t{point.y} - textRect_.top + topOffset_)};
  } else if (headerList_ != nullptr && PointInWindowRect(headerRect_, point)) {
    hit = headerList_.get();
    // An empty header still counts as hit, so callers can get a list together with a null
    // paragraph.
    from = headerList_->GetCount() != 0 ? headerList_->GetAt(0) : nullptr;
    at = CPoint{Clamp32(std::int64_t{point.x} - headerRect_.left + hOffset_), point.y - headerRect_.top};
  }
  if (local != nullptr) *local = at;
  if (list != nullptr) *list = hit;
  if (first != nullptr) *first = from;
}

// Takes client coordinates. A hit also rewrites hoverRect_ in screen coordinates; a miss leaves
// the previous rectangle standing.
CHotSpot* CFEdit::HotSpotFromPoint(std::int32_t x, std::int32_t y) {
  CPoint screen{x, y};
  ClientToScreen(&screen);
  CDC* dc = MeasuringContext();
  CHotSpot* found = nullptr;
  if (bodyList_ != nullptr && PointInWindowRect(textRect_, CPoint{x, y})) {
    found = bodyList_->HotSpotFromPoint(dc, topPara_, Clamp32(std::int64_t{x} + hOffset_ - textRect_.left),
                                        Clamp32(std::int64_t{y} + topOffset_ - textRect_.top));
  } else if (headerList_ != nullptr && PointInWindowRect(headerRect_, CPoint{x, y})) {
    const std::int32_t lx = x - headerRect_.left;
    const std::int32_t ly = y - headerRect_.top;
    if (lx > 0 && ly > 0 && headerList_->GetCount() != 0) {
      found = headerList_->HotSpotFromPoint(dc, headerList_->GetAt(0), lx, ly);
    }
  }
  if (found != nullptr) {
    // Where a tool tip may go: under the pointer, a line down.
    const std::int32_t top = Clamp32(std::int64_t{screen.y} + lineUnit_);
    hoverRect_ = CRect{screen.x, top, Clamp32(std::int64_t{screen.x} + textRect_.Width()),
                       Clamp32(std::int64_t{top} + textRect_.Height() / 2)};
  }
  return found;
}

// The result stays in the shared hitInfo_, whose address also goes to the parent with click
// reports, so the next hit test replaces what an earlier caller saw.
void CFEdit::HitTest(CPoint point) { hitInfo_->GetPointInfo(this, point); }

// More than a query: it also moves the caret to the position found, updating its point, height and
// line-end flag. Points left of or above the text are pulled to its edge. Without body paragraphs
// it returns 0 and leaves the caret alone.
std::int32_t CFEdit::PositionFromPoint(std::int32_t x, std::int32_t y) {
  if (bodyList_ == nullptr || bodyList_->GetCount() == 0) return 0;
  CDC* dc = MeasuringContext();
  const std::int32_t lx = Clamp32(std::int64_t{std::max(x, textRect_.left)} - textRect_.left + hOffset_);
  const std::int32_t ly = Clamp32(std::int64_t{std::max(y, textRect_.top)} - textRect_.top + topOffset_);
  // The search may set this flag, and the same value goes back into PointFromPosition below, so
  // both calls agree on which line the caret belongs to.
  caretAtLineEnd_ = false;
  const std::int32_t position = bodyList_->PositionFromPoint(dc, topPara_, lx, ly, &caretAtLineEnd_);
  std::int32_t height = caretHeight_;
  const CPoint point = bodyList_->PointFromPosition(dc, topPara_, position, &height, caretAtLineEnd_);
  caretHeight_ = height;
  // The reverse of the conversion above: with textRect_.left 10 and hOffset_ 30, list x 45 becomes
  // window x 25.
  caretPoint_ = CPoint{Clamp32(std::int64_t{point.x} + textRect_.left - hOffset_),
                       Clamp32(std::int64_t{point.y} + textRect_.top - topOffset_)};
  caretHidden_ = false;
  if ((options_ & kPressOnly) == 0 && (options_ & kNoCaret) == 0) {
    ::SetCaretPos(caretPoint_.x, caretPoint_.y);
    ShowCaret();
  }
  return position;
}

// --- The left button ---

void CFEdit::OnLButtonDown(WPARAM flags, CPoint point) {
  // Kept until the release, so the left click report carries the modifier keys held at the press,
  // not those held when the button comes up.
  downModifiers_ = flags & (MK_SHIFT | MK_CONTROL | MK_OPTION);
  if ((options_ & kKeepFocus) == 0) SetFocus();
  if ((options_ & kPressPair) == kPressOnly) return;
  if (headerList_ != nullptr && PointInWindowRect(headerRect_, point)) {
    downPoint_ = point;
    return;
  }
  // A press left of the window moves to its left edge, and one above it goes to the top left
  // corner whatever its x. Presses to the right or below are not pulled in and fail the next test.
  point.x = std::max(point.x, clientRect_.left);
  if (point.y < clientRect_.top) point = CPoint{clientRect_.left, clientRect_.top};
  if (!PointInWindowRect(clientRect_, point)) return;
  if ((options_ & kPressPair) == kPressPair) {
    downPoint_ = point;
    return;
  }
  // Puts a backward selection in order, which changes the anchor for Shift: 20 to 5 becomes 5 to
  // 20, so a Shift press at 30 selects 5 to 30 instead of 20 to 30.
  if ((options_ & kOrderOnPress) != 0 && !selecting_ && selStart_ != selEnd_ && selStart_ > selEnd_) {
    std::swap(selStart_, selEnd_);
  }

  downPoint_ = point;
  if ((flags & MK_SHIFT) != 0) {
    if (hitInfo_->HasReferences()) {
      // Shift over references acts as a click on them.
      selecting_ = true;
      // selecting_ must be set first, as OnLButtonUp ignores a release in the body without it.
      // downPoint_ equals the point passed, so the distance test there sees a click.
      OnLButtonUp(flags, point);
      return;
    }
    // With nothing selected, Shift extends from the caret; otherwise selStart_ stays as the
    // anchor. A caretPos_ of -1 means there is no caret position to start from.
    if (selStart_ == selEnd_ && caretPos_ != -1) selStart_ = caretPos_;
    selEnd_ = PositionFromPoint(point.x, point.y);
  } else {
    selStart_ = selEnd_ = PositionFromPoint(point.x, point.y);
  }
  caretPos_ = selEnd_;
  UpdateSelection();
  SetCapture();
  // Has to be set before messages are dispatched: it makes OnMouseMove extend the selection, lets
  // OnLButtonUp finish it, and mutes hover and keys meanwhile.
  selecting_ = true;

  // The drag: every move and the release come back through WindowProc. A
  // window without a view ends it at once.
  for (;;) {
    WindowMessage message;
    if (PeekMessage(&message) == 0) break;
    TranslateMessage(&message);
    DispatchMessage(&message);
    // Tested after the dispatch, so OnLButtonUp has already run when the loop ends. If the loop
    // ends early instead, selecting_ stays set and later moves go on extending the selection.
    if (message.message == WM_LBUTTONUP) break;
  }
  ::ReleaseCapture();
}

void CFEdit::OnMouseMove(WPARAM /*flags*/, CPoint point) {
  hitInfo_->Reset();
  // Undoes what OnMouseHover armed, once per hover. Outside the text rectangle hoverHot_ stays
  // set, and the report waits for a move over text with no hot spot.
  if (hoverHot_ && PointInWindowRect(textRect_, point) && HotSpotFromPoint(point.x, point.y) == nullptr) {
    hoverHot_ = false;
    CEditMessage left;
    left.controlId = controlId_;
    left.code = CEditMessage::kLeft;
    NotifyParent(kMsgHotSpotHover, -1, reinterpret_cast<LPARAM>(&left));
  }

  if (selecting_) {
    // Dragging past the top or bottom scrolls one line unit per move message until the bar reaches
    // its end, and the point is pinned to the edge so the selection ends at the visible text.
    if (point.y < textRect_.top) {
      point.y = textRect_.top;
      if (vScrollBar_.GetScrollPos() != 0) ScrollLines(lineUnit_);
    } else if (point.y > textRect_.bottom) {
      point.y = textRect_.bottom;
      if (static_cast<std::int64_t>(vScrollBar_.GetScrollPos()) != vRange_) ScrollLines(-lineUnit_);
    } else {
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not allow, when the rectangle is narrower than nothing.
      point.x = std::clamp(point.x, textRect_.left, std::max(textRect_.left, textRect_.right));
    }
    if ((options_ & kSelectWords) != 0 && bodyList_ != nullptr) {
      const std::int32_t at = PositionFromPoint(point.x, point.y);
      caretPos_ = at;
      // Both start at the pointer's position, so they stay usable if no word is found. For a word
      // at 20 to 26 and the pointer at 23, an anchor of 10 gives selEnd_ 26 and an anchor of 40
      // gives 20.
      std::int32_t start = at;
      std::int32_t end = at;
      bodyList_->GetWordAt(at, start, end, false);
      // Forward the word's end, backward its start.
      selEnd_ = selStart_ < at ? end : start;
      SetCaret(selEnd_);
    } else {
      selEnd_ = caretPos_ = PositionFromPoint(point.x, point.y);
    }
    UpdateSelection();
  } else {
    HitTest(point);
    // Over a list the parent receives the hit test's listPoint; elsewhere, and during a drag, it
    // receives the window point.
    if (hitInfo_->list != nullptr) point = hitInfo_->listPoint;
  }
  NotifyParent(WM_MOUSEMOVE, -1, PackPoint(point));
}

void CFEdit::OnLButtonUp(WPARAM /*flags*/, CPoint point) {
  const bool inHeader = headerList_ != nullptr && PointInWindowRect(headerRect_, point);
  const bool pressOnly = (options_ & kPressPair) == kPressPair;
  // In the body a release counts only after a press that began a selection or in press-pair mode.
  // A header release goes on to the click test but never moves the selection.
  if (selecting_ || pressOnly) {
    if (!inHeader) selEnd_ = caretPos_ = PositionFromPoint(point.x, point.y);
  } else if (!inHeader) {
    return;
  }

  // One pixel of travel on each axis is allowed: pressed at (100, 50), a release at (101, 49) is a
  // click and one at (102, 50) is not.
  const bool click =
      std::abs(std::int64_t{point.x} - downPoint_.x) <= 1 && std::abs(std::int64_t{point.y} - downPoint_.y) <= 1;
  if (click && (options_ & kReportClicks) != 0) {
    selecting_ = false;
    // Windows with kPressOnly return from OnLButtonDown before SetCapture, so there is no capture
    // to give back.
    if ((options_ & kPressOnly) == 0) ::ReleaseCapture();
    HitTest(point);
    NotifyParent(kMsgLeftClick, downModifiers_, reinterpret_cast<LPARAM>(hitInfo_.get()));
    return;
  }
  if (pressOnly || inHeader) return;
  UpdateSelection();
  ::ReleaseCapture();
  selecting_ = false;
}

void CFEdit::OnLButtonDblClk(WPARAM /*flags*/, CPoint point) {
  HitTest(point);
  const CPointInfo& hit = *hitInfo_;
  if (hit.list == nullptr || hit.list == headerList_.get()) return;
  if ((options_ & kPressOnly) == 0) {
    // A -1 in either field means there is no range to take, so the selection collapses to the
    // position nearest the pointer.
    if (hit.position == -1 || hit.rangeStart == -1) {
      selStart_ = selEnd_ = PositionFromPoint(point.x, point.y);
    } else {
      selStart_ = hit.rangeStart;
      selEnd_ = hit.rangeEnd;
    }
    caretPos_ = selEnd_;
    SetCaret(selEnd_);
    UpdateSelection();
  }
  NotifyParent(kMsgDoubleClick, 0, reinterpret_cast<LPARAM>(hitInfo_.get()));
}

// --- The right button ---

void CFEdit::OnRButtonUp(WPARAM flags, CPoint point) { HandleClick(flags, point, true); }

// Shared by the right button and the keyboard menu. From the keyboard, an exact hit leaves
// selection and caret as they are and only sends the report.
void CFEdit::HandleClick(WPARAM flags, CPoint point, bool isRightButton) {
  if ((options_ & kRightButtonUp) == 0) return;
  if ((options_ & kKeepFocus) == 0) SetFocus();
  HitTest(point);
  const CPointInfo& hit = *hitInfo_;
  if (hit.list == nullptr || hit.list == headerList_.get()) return;
  // The selection may run backward, so it is ordered for the tests below. They are half open: 5 to
  // 9 holds 5 through 8, and an empty selection holds nothing.
  const std::int32_t low = std::min(selStart_, selEnd_);
  const std::int32_t high = std::max(selStart_, selEnd_);

  if (hit.position == -1) {
    if (!(low <= hit.nearestPosition && hit.nearestPosition < high)) {
      SetSelection(-1, 0, true);
      SetCaret(hit.nearestPosition);
    }
  } else if (isRightButton) {
    // A right click inside the selection keeps it and reports; elsewhere the selection is replaced
    // or dropped first.
    if (HasSelection() && low <= hit.position && hit.position < high) {
      NotifyParent(kMsgRightClick, flags, reinterpret_cast<LPARAM>(hitInfo_.get()));
      return;
    }
    std::int32_t start = hit.rangeStart;
    std::int32_t end = hit.rangeEnd;
    if (start == end && hit.hotSpot != nullptr && hit.HasReferences() && hit.hotSpot->GetRun() != nullptr) {
      // The whole run of the hot spot, or of the run that owns it.
      const CRun* run = hit.hotSpot->GetRun();
      // Only one level up. If the run starts at 100 and spans 12 positions, 100 to 112 is
      // selected; if FindRun returns a negative value the range stays empty and the selection is
      // dropped.
      if (run->GetParentRun() != nullptr) run = run->GetParentRun();
      const std::int32_t runStart = hit.list->FindRun(run);
      if (runStart >= 0) {
        start = runStart;
        end = Clamp32(std::int64_t{runStart} + run->GetPositionCount());
      }
    }
    if (start != end) {
      selStart_ = start;
      selEnd_ = end;
      UpdateSelection();
    } else {
      SetSelection(-1, 0, true);
    }
    SetCaret(hit.position);
  }
  NotifyParent(kMsgRightClick, flags, reinterpret_cast<LPARAM>(hitInfo_.get()));
}

void CFEdit::ContextMenuAtCaret() {
  // The fallback point, just inside the text corner, used when nothing is selected or the
  // selection's start is not in view.
  CPoint point{textRect_.left + 4, textRect_.top + 4};
  if (HasSelection() && bodyList_ != nullptr && bodyList_->GetCount() != 0) {
    std::int32_t height = 0;
    const CPoint inList = bodyList_->PointFromPosition(MeasuringContext(), topPara_, selStart_, &height, false);
    const CPoint at{Clamp32(std::int64_t{inList.x} + textRect_.left - hOffset_),
                    Clamp32(std::int64_t{inList.y} + textRect_.top - topOffset_)};
    if (inList.y != -1 && PointInWindowRect(textRect_, at)) {
      point = at;
      // Moves from the corner of the caret position into its line: with a caret height of 16, (40,
      // 60) becomes (44, 74), provided that is still within the text.
      const CPoint lower{Clamp32(std::int64_t{at.x} + 4),
                         Clamp32(std::int64_t{at.y} + (caretHeight_ < 3 ? 0 : caretHeight_ - 2))};
      if (PointInWindowRect(textRect_, lower)) point = lower;
    }
  }
  HandleClick(0, point, false);
}

// --- Hover ---

void CFEdit::OnMouseHover(std::int32_t x, std::int32_t y) {
  if (selecting_) return;
  // The window layer may know where the cursor is now; where it does not,
  // the hover's own point stands.
  CPoint cursor{x, y};
  // Converted beforehand so that cursor holds screen coordinates whether or not GetCursorPos fills
  // it in.
  ClientToScreen(&cursor);
  ::GetCursorPos(&cursor);
  // Saved before the conversion below overwrites cursor: the report needs the screen point, the
  // hit tests the client one.
  const CPoint screen = cursor;
  ScreenToClient(&cursor);
  if ((options_ & kHoverReports) == 0) {
    NotifyParent(WM_MOUSEHOVER, x, PackPoint(cursor));
    return;
  }
  if (!PointInWindowRect(textRect_, cursor)) return;
  if (CHotSpot* hotSpot = HotSpotFromPoint(cursor.x, cursor.y)) {
    // Arms the matching kLeft report in OnMouseMove.
    hoverHot_ = true;
    CEditMessage entered;
    entered.controlId = controlId_;
    entered.code = CEditMessage::kEntered;
    entered.point = screen;
    entered.hotSpot = hotSpot;
    NotifyParent(kMsgHotSpotHover, -1, reinterpret_cast<LPARAM>(&entered));
  }
}

// --- Keys ---

void CFEdit::ScrollKey(std::uint32_t message, unsigned code) {
  // Keys take the same WindowProc path as the scroll bars, with the bar's address as lParam. Any
  // message other than WM_VSCROLL picks the horizontal bar.
  CScrollBar* bar = message == WM_VSCROLL ? &vScrollBar_ : &hScrollBar_;
  WindowProc(message, MakeScrollParam(code, 0), reinterpret_cast<LPARAM>(bar));
}

void CFEdit::OnKeyDown(std::uint32_t key) {
  if (selecting_) return;
  switch (key) {
    case 9:
      NotifyParent(kMsgLeftRightTab, controlId_, kTabReport);
      break;
    case 32:
    case 34:
      ScrollKey(WM_VSCROLL, kPageDown);
      break;
    case 33:
      ScrollKey(WM_VSCROLL, kPageUp);
      break;
    case 35:
      ScrollKey(WM_VSCROLL, kBottom);
      break;
    case 36:
      ScrollKey(WM_VSCROLL, kTop);
      break;
    case 37:
      // At the left end, or with Control held, the key goes to the parent instead of scrolling.
      // Text with no horizontal range is at both ends at once, so both arrows are reported.
      if (hScrollBar_.GetScrollPos() == 0 || KeyDown(kControlKey)) {
        NotifyParent(kMsgLeftRightTab, controlId_, kLeftReport);
      } else {
        ScrollKey(WM_HSCROLL, kLineUp);
      }
      break;
    case 38:
      ScrollKey(WM_VSCROLL, kLineUp);
      break;
    case 39:
      if (static_cast<std::int64_t>(hScrollBar_.GetScrollPos()) == hRange_ || KeyDown(kControlKey)) {
        NotifyParent(kMsgLeftRightTab, controlId_, kRightReport);
      } else {
        ScrollKey(WM_HSCROLL, kLineDown);
      }
      break;
    case 40:
      ScrollKey(WM_VSCROLL, kLineDown);
      break;
    case 93:
      ContextMenuAtCaret();
      break;
    case 121:
      if (KeyDown(kShiftKey)) ContextMenuAtCaret();
      break;
    default:
      break;
  }
}

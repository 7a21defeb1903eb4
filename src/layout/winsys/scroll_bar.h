// CScrollBar: a scroll bar window whose host view is a scroller it owns. The
// scroller is made hidden by Create and put into, or taken out of, the
// parent's host view by ShowScrollBar.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/winsys/wnd.h"
#include "platform/view/scroller.h"

class CScrollBar : public CWnd {
 public:
  // Style bit 0: a vertical bar.
  static constexpr std::uint32_t kVertical = 1;

  CScrollBar() = default;
  ~CScrollBar() override;

  // Makes the hidden scroller along the right (vertical) or bottom edge of
  // rect, aimed at the parent's host view. False, and no scroller, when the
  // parent or its host view is missing.
  virtual bool Create(std::uint32_t style, const CRect& rect, CWnd* parent);

  void SetScrollRange(std::uint32_t minimum, std::uint32_t maximum, bool redraw = true);
  std::uint32_t GetScrollPos() const { return position_; }
  // Moves the knob; answers the previous position (0, and nothing moved,
  // without a scroller).
  std::uint32_t SetScrollPos(std::uint32_t position, bool redraw = true);
  // Shows or hides the scroller in the parent's host view; with otherBar set
  // its length leaves the corner to the other bar.
  void ShowScrollBar(bool show, bool otherBar);
  bool IsShown() const { return shown_; }
  // The position a knob fraction stands for in the range, whole.
  std::uint32_t PositionFromFraction(double fraction) const;

  platform::Scroller* GetScroller() const { return scroller_.get(); }

 private:
  using CWnd::Create;

  std::uint32_t minimum_ = 0;
  std::uint32_t maximum_ = 0;
  std::uint32_t position_ = 0;
  CWnd* parent_ = nullptr;
  bool shown_ = false;
  std::unique_ptr<platform::Scroller> scroller_;
};

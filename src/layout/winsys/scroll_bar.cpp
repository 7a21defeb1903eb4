/*
 * Drives a platform scroller along the right or bottom edge of a parent window's view. Create
 * builds the scroller but leaves it out of that view; ShowScrollBar fits it to the parent's
 * current frame and adds or removes it. Positions go to the scroller as fractions of the maximum,
 * and PositionFromFraction scales a fraction by the range.
 */
#include "layout/winsys/scroll_bar.h"

#include <algorithm>

#include "layout/winsys/window_view.h"

namespace {

constexpr double kInitialKnobProportion = 0.05;
constexpr double kKnobProportion = 0.1;

}  // namespace

CScrollBar::~CScrollBar() {
  // The scroller leaves the parent's view as it goes.
  SetHostView(nullptr);
  // Destroyed only after the window has let go of its host view, which is this same scroller.
  scroller_.reset();
}

bool CScrollBar::Create(std::uint32_t style, const CRect& rect, CWnd* parent) {
  if (parent == nullptr || parent->GetHostView() == nullptr) return false;
  const double w = platform::kScrollerWidth;
  platform::ViewRect frame;
  if ((style & kVertical) != 0) {
    frame = {rect.right - w, 0, w, rect.Height() - w};
  } else {
    frame = {0, rect.bottom - w, rect.Width() - w, w};
  }
  auto scroller = std::make_unique<platform::Scroller>(frame);
  scroller->setAttachment(std::make_unique<VScrollView>(this));
  scroller->setTarget(parent->GetHostView());
  scroller->setFloatValue(0, kInitialKnobProportion);
  scroller->setAutoresizingMask(platform::kViewMinXMargin | platform::kViewMaxXMargin | platform::kViewHeightSizable);
  scroller->setEnabled(true);
  scroller_ = std::move(scroller);
  SetHostView(scroller_.get());
  parent_ = parent;
  shown_ = false;
  return true;
}

// Only stores the limits: the knob does not move until the next SetScrollPos.
void CScrollBar::SetScrollRange(std::uint32_t minimum, std::uint32_t maximum, bool /*redraw*/) {
  minimum_ = minimum;
  maximum_ = maximum;
}

std::uint32_t CScrollBar::SetScrollPos(std::uint32_t position, bool /*redraw*/) {
  if (scroller_ == nullptr) return 0;
  const std::uint32_t previous = position_;
  position_ = position;
  // Position 30 of a maximum of 120 gives 0.25; a maximum of 0 puts the knob at the start instead
  // of dividing by zero.
  const double value = maximum_ != 0 ? static_cast<double>(position) / maximum_ : 0.0;
  scroller_->setFloatValue(value, kKnobProportion);
  return previous;
}

void CScrollBar::ShowScrollBar(bool show, bool otherBar) {
  if (scroller_ == nullptr) return;
  if (!show) {
    if (shown_) {
      scroller_->removeFromSuperview();
      shown_ = false;
    }
    return;
  }
  platform::View* parentView = parent_ != nullptr ? parent_->GetHostView() : nullptr;
  if (parentView == nullptr) return;
  const double w = platform::kScrollerWidth;
  const platform::ViewRect& p = parentView->frame();
  platform::ViewRect s = scroller_->frame();
  // The orientation is not stored but told by the frame's width, so a vertical scroller must keep
  // exactly this width.
  const bool vertical = s.width == w;
  const double corner = otherBar ? w : 0;
  if (!shown_) {
    s = vertical ? platform::ViewRect{p.width - w, s.y, s.width, p.height}
                 : platform::ViewRect{s.x, p.height - w, p.width, s.height};
  }
  // Beside another bar the length stops one scroller width short, leaving the corner free: if that
  // width were 15, a parent 300 high would give 285.
  if (vertical) {
    s.height = p.height - corner;
  } else {
    s.width = p.width - corner;
  }
  scroller_->setFrame(s);
  if (!shown_) {
    parentView->addSubview(*scroller_);
    shown_ = true;
  }
}

std::uint32_t CScrollBar::PositionFromFraction(double fraction) const {
  // Subtracted as doubles, so a minimum above the maximum gives a negative range, answered with 0
  // below, and not a huge wrapped one.
  const double range = static_cast<double>(maximum_) - static_cast<double>(minimum_);
  // Written as a negated comparison so that a fraction that is no number also answers 0.
  if (!(fraction > 0) || range <= 0) return 0;
  return static_cast<std::uint32_t>(range * std::min(fraction, 1.0));
}

/*
 * Keeps the links of the view tree, the area waiting to be redrawn and the conversions between
 * view, window and screen coordinates. A view's superview_ and its superview's subviews_ must
 * agree, so links are changed in pairs. Questions about the window are answered by walking up
 * superview_, to the top view for its height and origin or to the nearest event source for drags.
 * Screen conversions pass through window coordinates, where y changes direction.
 */
#include "platform/view/view.h"

#include <algorithm>

namespace platform {

View::View(ViewRect frame) : frame_(frame) {}

View::~View() {
  // The attachment may still talk to the view while it goes.
  attachment_.reset();
  // Without these two steps the superview and the subviews would keep pointers to a destroyed
  // view.
  removeFromSuperview();
  for (View* subview : subviews_) subview->superview_ = nullptr;
}

void View::setFrame(const ViewRect& frame) { frame_ = frame; }

void View::addSubview(View& subview) {
  // Adding a view again to the same superview keeps its place among the siblings instead of moving
  // it to the end.
  if (subview.superview_ == this) return;
  subview.removeFromSuperview();
  subviews_.push_back(&subview);
  subview.superview_ = this;
}

void View::removeFromSuperview() {
  if (superview_ == nullptr) return;
  auto& siblings = superview_->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  superview_ = nullptr;
}

void View::setNeedsDisplay() { needsDisplayAll_ = true; }

void View::setNeedsDisplayInRect(const ViewRect& rect) {
  // An empty rectangle is dropped, as the union below would otherwise stretch to reach its corner.
  if (rect.width <= 0 || rect.height <= 0) return;
  if (!hasDirtyRect_) {
    dirtyRect_ = rect;
    hasDirtyRect_ = true;
    return;
  }
  // The union is one bounding box and may cover area nobody marked: {0 0 10 10} with {20 5 10 10}
  // gives {0 0 30 15}.
  const double left = std::min(dirtyRect_.x, rect.x);
  const double top = std::min(dirtyRect_.y, rect.y);
  const double right = std::max(dirtyRect_.x + dirtyRect_.width, rect.x + rect.width);
  const double bottom = std::max(dirtyRect_.y + dirtyRect_.height, rect.y + rect.height);
  dirtyRect_ = {left, top, right - left, bottom - top};
}

void View::clearNeedsDisplay() {
  needsDisplayAll_ = false;
  hasDirtyRect_ = false;
  dirtyRect_ = {};
}

// The qualified call skips overrides, so a subclass that logs setNeedsDisplayInRect gets no extra
// entry from a scroll.
void View::scrollRect(const ViewRect& rect, ViewSize /*delta*/) { View::setNeedsDisplayInRect(rect); }

const View& View::windowContent() const {
  const View* view = this;
  while (view->superview_ != nullptr) view = view->superview_;
  return *view;
}

ViewPoint View::windowOrigin() const { return windowContent().windowOrigin_; }

ViewPoint View::offsetInWindow() const {
  ViewPoint offset;
  // Stops before the top view, whose own frame position does not count, since its corner is the
  // origin here.
  for (const View* view = this; view->superview_ != nullptr; view = view->superview_) {
    offset.x += view->frame_.x;
    offset.y += view->frame_.y;
  }
  return offset;
}

ViewPoint View::convertToWindow(ViewPoint viewPoint) const {
  const ViewPoint offset = offsetInWindow();
  const double windowHeight = windowContent().frame_.height;
  // With a window 100 high, an offset of 20 and a view y of 5, the result is 100 - 25 = 75;
  // convertFromWindow turns 75 back into 5.
  return {offset.x + viewPoint.x, windowHeight - (offset.y + viewPoint.y)};
}

ViewPoint View::convertFromWindow(ViewPoint windowPoint) const {
  const ViewPoint offset = offsetInWindow();
  const double windowHeight = windowContent().frame_.height;
  return {windowPoint.x - offset.x, windowHeight - windowPoint.y - offset.y};
}

ViewPoint View::convertToScreen(ViewPoint viewPoint) const {
  const ViewPoint inWindow = convertToWindow(viewPoint);
  const ViewPoint origin = windowOrigin();
  return {origin.x + inWindow.x, origin.y + inWindow.y};
}

ViewPoint View::convertFromScreen(ViewPoint screenPoint) const {
  const ViewPoint origin = windowOrigin();
  return convertFromWindow({screenPoint.x - origin.x, screenPoint.y - origin.y});
}

DragEvent View::nextDragEvent() {
  for (View* view = this; view != nullptr; view = view->superview_) {
    if (view->eventSource_ != nullptr) return view->eventSource_->nextDragEvent();
  }
  return DragEvent{};
}

void View::setAttachment(std::unique_ptr<ViewAttachment> attachment) { attachment_ = std::move(attachment); }

}  // namespace platform

/*
 * Finds the window and drawing context a view carries by casting its attachment. A view without
 * one, or with one of another kind, answers null. Installing builds both objects and hands their
 * owner to the view.
 */
#include "layout/winsys/window_view.h"

#include "layout/winsys/dc.h"
#include "layout/winsys/wnd.h"
#include "platform/view/device.h"

namespace {

const WindowView* WindowViewOf(const platform::View* view) {
  return view != nullptr ? dynamic_cast<const WindowView*>(view->attachment()) : nullptr;
}

}  // namespace

CWnd* WindowOfView(const platform::View* view) {
  const WindowView* attachment = WindowViewOf(view);
  return attachment != nullptr ? attachment->cwnd() : nullptr;
}

CDC* ContextOfView(const platform::View* view) {
  const WindowView* attachment = WindowViewOf(view);
  return attachment != nullptr ? attachment->cdc() : nullptr;
}

VWndView::VWndView(platform::HostView& view)
    : view_(view), dc_(std::make_unique<CDC>()), wnd_(std::make_unique<CWnd>()) {
  dc_->SetHostView(&view);
  wnd_->SetHostView(&view);
}

VWndView::~VWndView() = default;

VWndView& VWndView::Install(platform::HostView& view) {
  std::unique_ptr<VWndView> attachment(new VWndView(view));
  // The reference is taken before the move empties the pointer; the object itself stays where it
  // is.
  VWndView& installed = *attachment;
  view.setAttachment(std::move(attachment));
  return installed;
}

void VWndView::SetWindow(std::unique_ptr<CWnd> wnd) {
  wnd_ = std::move(wnd);
  if (wnd_ != nullptr) wnd_->SetHostView(&view_);
}

platform::HostView* VDesktopWindow() {
  platform::HostView& desktop = platform::currentDevice().desktopView();
  // Installing again would delete the window and context that earlier callers may still hold.
  if (WindowViewOf(&desktop) == nullptr) VWndView::Install(desktop);
  return &desktop;
}

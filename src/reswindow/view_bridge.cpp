#include "reswindow/view_bridge.h"

#include <memory>

#include "core/log/log.h"
#include "layout/winsys/window_view.h"
#include "platform/view/host_view.h"
#include "platform/view/view_event.h"

namespace reswindow {

namespace {

// Reports the engine window sends that the resource window does not take
// yet, with the number their port notice carries.
struct StubReport {
  std::uint32_t message;
  int line;
};
constexpr StubReport kStubReports[] = {
    {0x8500, 61}, {0x8600, 65}, {0x8900, 78}, {0x8A00, 82}, {0x8B00, 86},
};

// The resource view is the first subview itself, or the taker of its events
// (the toolkit's engine view hands them to the resource view).
ResourceViewNotifications* ResourceViewOf(const platform::View* host) {
  if (host == nullptr || host->subviews().empty()) return nullptr;
  platform::View* first = host->subviews().front();
  if (auto* view = dynamic_cast<ResourceViewNotifications*>(first)) return view;
  return dynamic_cast<ResourceViewNotifications*>(first->eventSink());
}

}  // namespace

LRESULT VResourceViewWnd::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  ResourceViewNotifications* view = ResourceViewOf(GetHostView());
  if (view == nullptr) return 0;
  // The values cross as the window layer's: 32 bits and 64 bits.
  const auto w = static_cast<std::uint32_t>(wParam);
  const auto l = static_cast<std::int64_t>(lParam);
  switch (message) {
    case kDoubleClick:
      view->onDoubleClick(message, w, l);
      return 0;
    case kHotspotClick:
      view->onHotspotClick(message, w, l);
      return 0;
    case kLeftClick:
      view->onLeftClick(message, w, l);
      return 0;
    case kRightClick:
      view->onRightClick(message, w, l);
      return 0;
    case kLeftRight:
      view->onLeftRight(message, w, l);
      return 0;
    case kTitlePosChanged:
      if (view->answersTitlePosChanged()) view->onTitlePosChanged(message, w, l);
      return 0;
    case kArticleLoaded:
    case kPaintPending:
      return 0;
    case WM_MOUSEMOVE:
      view->onMouseMove(message, w, l);
      return 0;
    case WM_MOUSEHOVER:
      view->onMouseHover(message, w, l);
      return 0;
    default:
      break;
  }
  for (const StubReport& stub : kStubReports) {
    if (stub.message == message) {
      LogPortNotice(kPortSource, stub.line);
      return 0;
    }
  }
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Unsupported message '%d'", static_cast<int>(message));
  return 0;
}

VResourceViewParent::VResourceViewParent(platform::HostView& view) : view_(view) {
  VWndView& carried = VWndView::Install(view);
  auto window = std::make_unique<VResourceViewWnd>();
  window_ = window.get();
  carried.SetWindow(std::move(window));
  view_.setMessageHandler(this);
}

VResourceViewParent::~VResourceViewParent() {
  if (view_.messageHandler() == this) view_.setMessageHandler(nullptr);
}

void VResourceViewParent::sendMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
  if (window_ != nullptr && WindowOfView(&view_) == window_) window_->SendMessage(message, wParam, lParam);
}

}  // namespace reswindow

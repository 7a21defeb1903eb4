// The view window bridge: the engine's display window reports what the user
// did by sending messages to its parent window, which it finds as the window
// of its host view's superview. `VResourceViewParent` makes that superview a
// window-carrying view whose window, a `VResourceViewWnd`, turns each report
// into a call on the resource view, the parent's first subview.
#pragma once

#include <cstdint>

#include "layout/winsys/messages.h"
#include "layout/winsys/wnd.h"
#include "platform/view/view.h"

namespace platform {
class HostView;
}

namespace reswindow {

// What the resource view answers of the engine window's reports. Each call
// carries the message number and both values unchanged.
class ResourceViewNotifications {
 public:
  virtual ~ResourceViewNotifications() = default;
  virtual void onDoubleClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  virtual void onHotspotClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  virtual void onLeftClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  virtual void onRightClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  virtual void onLeftRight(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  virtual void onMouseMove(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  virtual void onMouseHover(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) = 0;
  // Whether the view takes title-position reports at all.
  virtual bool answersTitlePosChanged() const { return true; }
  virtual void onTitlePosChanged(std::uint32_t /*message*/, std::uint32_t /*wParam*/, std::int64_t /*lParam*/) {}
};

// The parent's window: routes every report to the resource view.
class VResourceViewWnd final : public CWnd {
 public:
  // Report numbers of the engine window.
  static constexpr std::uint32_t kDoubleClick = 0x8100;
  static constexpr std::uint32_t kHotspotClick = 0x8200;
  static constexpr std::uint32_t kLeftClick = 0x8300;
  static constexpr std::uint32_t kRightClick = 0x8400;
  static constexpr std::uint32_t kLeftRight = 0x8700;
  static constexpr std::uint32_t kTitlePosChanged = 0x8800;
  static constexpr std::uint32_t kArticleLoaded = 0x8C00;
  static constexpr std::uint32_t kPaintPending = 307;

  // The source name of this window's port notices.
  static constexpr const char* kPortSource = "Sources/Resource Display/VResourceViewWnd";

  // Hides CWnd::SendMessage on purpose: the parent's messages end here.
  // Always 0, handled or not.
  LRESULT SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
};

// The view that holds the resource view and stands for the engine window's
// parent. It carries a drawing context and a `VResourceViewWnd`, and is the
// message handler of its own host view, so the window layer delivers the
// engine window's reports here.
class VResourceViewParent final : public platform::ViewMessageHandler {
 public:
  // Installs the window on `view` (replacing whatever it carried) and
  // handles its messages. The view must outlive this object.
  explicit VResourceViewParent(platform::HostView& view);
  ~VResourceViewParent() override;
  VResourceViewParent(const VResourceViewParent&) = delete;
  VResourceViewParent& operator=(const VResourceViewParent&) = delete;

  void sendMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) override;

  VResourceViewWnd* window() const { return window_; }
  platform::HostView& view() const { return view_; }

 private:
  platform::HostView& view_;
  VResourceViewWnd* window_;  // owned by the view's attachment
};

}  // namespace reswindow

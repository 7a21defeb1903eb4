// VResourceView: the view that shows one resource inside a resource window.
// It takes the engine view's events and drawing (it is the sink of the
// toolkit's host view), turns them into the engine window's Windows-style
// messages, answers the engine window's reports through the view window
// bridge (passing them to the display), runs the 0.25 s hover timer, copies
// the selection to the clipboard as text and RTF, zooms, and offers the
// shown text, caret and selection to screen readers.
//
// Ownership: the view owns the display object (`::ResourceDisplay`),
// the engine window once `initializeKardoDisplay` has made it, and the
// bridge's parent view; it borrows the controller, the title and the
// window's resource object, which the controller owns.
//
// Every entry is a no-op while there is no engine window: the opener shows
// the window before the file is open, so paint, mouse, key and wheel events
// can arrive first.
//
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/winsys/messages.h"
#include "platform/event_loop.h"
#include "platform/view/clipboard.h"
#include "platform/view/null_host_view.h"
#include "platform/view/view_event.h"
#include "reswindow/display_services.h"
#include "reswindow/view_accessible_text.h"
#include "reswindow/view_bridge.h"

class CFEdit;
class WindowResource;
class ResourceDisplay;
class WindowTextRange;
class CTitle;

namespace platform {
class Clipboard;
class HostView;
class UserDefaults;
}  // namespace platform

namespace reswindow {

class VResourceController;

// What the view asks of its neighbours.
struct ResourceViewServices {
  // The hover timer's loop; none runs no hover.
  platform::EventLoop* loop = nullptr;
  // "DefaultZoom" and "IncludeFootnotesWhenCopying"; none reads 100 and NO.
  const platform::UserDefaults* defaults = nullptr;
  // The general clipboard; none copies nothing.
  platform::Clipboard* clipboard = nullptr;
  // Hands the clipboard to the desktop after a copy; may be empty.
  std::function<void()> publishClipboard;
  // Hands a new selection to the desktop's primary selection (middle-click
  // paste); may be empty.
  std::function<void(const platform::Clipboard& selection)> publishSelection;
  // The display's own services (controller, settings, colours, cursor, ...).
  DisplayServices display;
  // Pops up the controller's context menu at the kept right-button event;
  // empty until the context menus arrive.
  std::function<void(const platform::ViewEvent& clickEvent)> popUpContextMenu;
  // Sees each message as it goes to the engine window (traces, tests).
  std::function<void(std::uint32_t message, WPARAM wParam, LPARAM lParam)> messageSent;
};

class VResourceView final : public platform::ViewEventSink, public ResourceViewNotifications {
 public:
  // The hover timer's delay.
  static constexpr std::chrono::milliseconds kHoverDelay{250};
  // Style, control id and display flags of the engine window.
  static constexpr std::uint32_t kChildStyle = 0x40000000;
  static constexpr std::uint32_t kControlId = 1;
  static constexpr std::uint32_t kDisplayFlags = 917;

  // Takes `host`'s events and drawing from now on; `host` (the engine view)
  // must outlive the view. Makes the display object.
  VResourceView(platform::HostView& host, ResourceViewServices services);
  ~VResourceView() override;
  VResourceView(const VResourceView&) = delete;
  VResourceView& operator=(const VResourceView&) = delete;

  // --- Set-up (called by the controller) ---
  void setController(VResourceController* controller) { controller_ = controller; }
  VResourceController* controller() const { return controller_; }
  void setResourceTitle(CTitle* title) { title_ = title; }
  CTitle* title() const { return title_; }
  void setResourceInfo(::WindowResource* resource) { resource_ = resource; }
  ::WindowResource* resourceInfo() const { return resource_; }
  ResourceDisplay* kardoResourceDisplay() const { return display_.get(); }
  CFEdit* edit() const { return edit_; }
  platform::HostView& hostView() const { return host_; }
  // The view holding the engine view, which the engine window reports to.
  platform::HostView& parentView() { return parentView_; }

  // Makes the engine window over the title and shows the title's current
  // article at the default zoom. Needs the title and the resource object.
  void initializeKardoDisplay();

  // --- Selection, zoom, menus ---
  bool hasSelection() const;
  // Whether there is text shown to select.
  bool hasText() const;
  // Selects all the text loaded in the window.
  void selectAll();
  // Sets the window's zoom when it differs from the current one.
  void setScale(std::uint32_t percent);
  std::uint32_t scale() const { return scale_; }
  // Applies the current zoom again.
  void refresh();
  void showContextMenu();
  // Asks the display for the information at the pointer.
  void triggerDisplayInformationAtPoint(platform::ViewPoint point);
  // The selection as plain text; "" without a selection.
  std::string selectedText();
  // Copies the selection: a picture as PNG, else plain text, RTF and HTML.
  void copy();
  // The window moved: the outline follows; with notify (keys, bars, wheel)
  // the controller learns the top article and offset.
  void processPositionChange(bool notify);

  // --- Hover ---
  void resetHoverTimer();
  bool hoverPending() const { return hoverTimer_ != 0; }
  // The last right-button-up event, where the context menu goes.
  const platform::ViewEvent* clickEvent() const { return hasClickEvent_ ? &clickEvent_ : nullptr; }

  // --- Events and drawing of the engine view ---
  void viewEvent(const platform::ViewEvent& event) override;
  void draw(const platform::ViewRect& rect) override;
  void frameChanged() override;

  // --- Reports of the engine window, through the bridge ---
  void onDoubleClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onHotspotClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onLeftClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onRightClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onLeftRight(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onMouseMove(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onMouseHover(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;
  void onTitlePosChanged(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) override;

  // The message sent to the engine window, for the tables of events.
  static std::uint32_t virtualKey(platform::FunctionKey key);
  // Scroll code for a scroller part; -1 sends nothing.
  static int scrollCode(platform::Scroller::Part part);

 private:
  LRESULT send(std::uint32_t message, WPARAM wParam, LPARAM lParam);
  // x in the low and y in the high 16 bits, truncated.
  static std::uint32_t packPoint(platform::ViewPoint point);
  static std::uint32_t keyFlags(unsigned modifierFlags, std::uint32_t button);
  void mouseDown(const platform::ViewEvent& event);
  void mouseUp(const platform::ViewEvent& event);
  // The text forms of a range: plain text, RTF and HTML.
  std::vector<platform::Clipboard::Item> textItems(::WindowTextRange& range) const;
  // After a selection by the mouse: its text forms to the primary selection.
  void publishSelection();
  void rightMouseDown(const platform::ViewEvent& event);
  void rightMouseUp(const platform::ViewEvent& event);
  void mouseMoved(const platform::ViewEvent& event);
  void scrollWheel(const platform::ViewEvent& event);
  void keyDown(const platform::ViewEvent& event);
  void scrollerAction(const platform::ViewEvent& event);
  void mouseExited();
  void startHoverTimer();
  void hoverTimerFired();
  // Tells assistive technologies reading the view of new text and a moved
  // caret; nothing while none reads it.
  void announceAccessibleChanges();
  bool reportsReachDisplay() const { return display_ != nullptr && controller_ != nullptr; }
  using Report = LRESULT (ResourceDisplay::*)(std::uint32_t, std::uint32_t, std::int64_t, bool&);
  // Hands a report to the display once it has a controller too.
  void forward(Report report, bool resetsHover, bool handled, std::uint32_t message, std::uint32_t wParam,
               std::int64_t lParam);

  platform::HostView& host_;
  ResourceViewServices services_;
  platform::NullHostView parentView_;
  std::unique_ptr<VResourceViewParent> parent_;
  std::unique_ptr<ResourceDisplay> display_;
  CFEdit* edit_ = nullptr;  // owned by the host view's attachment
  // The view's text for screen readers, over edit_; the caret last told.
  std::unique_ptr<ViewAccessibleText> accessibleText_;
  int announcedCaret_ = -1;
  VResourceController* controller_ = nullptr;
  CTitle* title_ = nullptr;
  ::WindowResource* resource_ = nullptr;
  std::uint32_t scale_ = 100;
  platform::TimerId hoverTimer_ = 0;
  platform::ViewPoint pointer_{};
  platform::ViewEvent clickEvent_{};
  bool hasClickEvent_ = false;
};

}  // namespace reswindow

// The toolkit-neutral events of a view: what a backend reports from the
// pointer, the wheel, the keyboard and its scroll bars, and what it asks of
// the drawing side. The window's own message numbers belong to the floor that
// handles them, not here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/view/drag_event.h"
#include "platform/view/geometry.h"
#include "platform/view/scroller.h"

namespace platform {

// The option (Alt) key of an event's modifier flags.
inline constexpr unsigned kAlternateKeyMask = 0x80000;

// The keys a view takes; every other key is kOther.
enum class FunctionKey : std::uint8_t {
  kOther,
  kSpace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kTab,
  kBackTab,
};

struct ViewEvent {
  enum class Kind : std::uint8_t {
    kMouseDown,
    kMouseUp,
    kRightMouseDown,  // button 3, or button 1 with Ctrl
    kRightMouseUp,
    kMouseMoved,
    kMouseEntered,
    kMouseExited,
    kScrollWheel,
    kKeyDown,
    kScrollerAction,
  };

  Kind kind = Kind::kMouseMoved;
  ViewPoint location{};  // the view's own (flipped) coordinates
  unsigned modifierFlags = 0;
  int clickCount = 0;  // mouse and right mouse down: 1, 2 for a double click, ...
  // Wheel steps in Cocoa's sense: negative scrolls down, never 0.
  int deltaY = 0;
  FunctionKey key = FunctionKey::kOther;
  Scroller* scroller = nullptr;  // scroller actions: which one, and where hit
  Scroller::Part part = Scroller::Part::kNone;
};

// One line per event, for traces and tests: "mouseDown (10 20) clicks 2".
std::string describeViewEvent(const ViewEvent& event);

// What a host view hands its events and drawing to (the engine window).
class ViewEventSink {
 public:
  virtual ~ViewEventSink() = default;
  virtual void viewEvent(const ViewEvent& event) = 0;
  // Paints the rectangle into the view (the backing store).
  virtual void draw(const ViewRect& rect) { (void)rect; }
  // The view's frame has changed.
  virtual void frameChanged() {}
};

}  // namespace platform

// A view of the window tree: a rectangle inside its superview that can be
// marked for redisplay, scrolled, shown, converted to and from the screen, and
// that hands the messages of the window it stands for to a handler.
//
// Views are flipped (origin top left, y downwards) and their frames are in the
// superview's coordinates. A view without a superview is the content of a
// window: its frame's size is the window's, and the window's bottom-left
// corner sits at windowOrigin() on the screen (origin bottom left, y upwards).
//
// A view does not own its subviews; a view that goes away first leaves its
// superview and orphans its subviews. It owns one attachment: the object of a
// higher floor (window and drawing context) that the view stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/view/drag_event.h"
#include "platform/view/geometry.h"

namespace platform {

// What a view carries for the floors above; they find theirs with a cast.
class ViewAttachment {
 public:
  virtual ~ViewAttachment() = default;
};

// Receives the messages of the window a view stands for (message number,
// and two parameters wide enough for a pointer).
class ViewMessageHandler {
 public:
  virtual ~ViewMessageHandler() = default;
  virtual void sendMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

class ViewEventSink;

class View {
 public:
  explicit View(ViewRect frame = {});
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  // --- Geometry and tree ---
  const ViewRect& frame() const { return frame_; }
  virtual void setFrame(const ViewRect& frame);
  View* superview() const { return superview_; }
  const std::vector<View*>& subviews() const { return subviews_; }
  // Moves the view from any superview it has to this one.
  void addSubview(View& subview);
  void removeFromSuperview();

  // --- Display ---
  virtual void setNeedsDisplay();
  virtual void setNeedsDisplayInRect(const ViewRect& rect);
  // What is marked and not yet drawn: nothing, a union of rectangles, or all.
  bool needsDisplay() const { return needsDisplayAll_ || hasDirtyRect_; }
  bool needsDisplayAll() const { return needsDisplayAll_; }
  const ViewRect& dirtyRect() const { return dirtyRect_; }
  void clearNeedsDisplay();
  // Moves the drawn content of rect by delta; backends that keep pixels move
  // them, the base marks the rectangle for display.
  virtual void scrollRect(const ViewRect& rect, ViewSize delta);
  // Brings the view's window to the front (a headless window has no front).
  virtual void showWindow() {}

  // --- Screen ---
  void setWindowOrigin(ViewPoint screenPoint) { windowOrigin_ = screenPoint; }
  ViewPoint windowOrigin() const;
  ViewPoint convertToWindow(ViewPoint viewPoint) const;
  ViewPoint convertFromWindow(ViewPoint windowPoint) const;
  ViewPoint convertToScreen(ViewPoint viewPoint) const;
  ViewPoint convertFromScreen(ViewPoint screenPoint) const;

  // --- Messages and events ---
  // Not owned; null when nobody handles the window's messages.
  void setMessageHandler(ViewMessageHandler* handler) { handler_ = handler; }
  ViewMessageHandler* messageHandler() const { return handler_; }
  // The event queue of the view's window; set on the window's content view.
  void setDragEventSource(DragEventSource* source) { eventSource_ = source; }
  // Not owned; null when nobody takes the view's events and drawing
  // (view_event.h).
  void setEventSink(ViewEventSink* sink) { eventSink_ = sink; }
  ViewEventSink* eventSink() const { return eventSink_; }
  // The next drag or release of the window; a release when the window has no
  // event queue, so a drag never waits for ever.
  DragEvent nextDragEvent();

  // --- Attachment ---
  ViewAttachment* attachment() const { return attachment_.get(); }
  void setAttachment(std::unique_ptr<ViewAttachment> attachment);

 private:
  const View& windowContent() const;
  // The view's top-left corner in the window content's flipped coordinates.
  ViewPoint offsetInWindow() const;

  ViewRect frame_;
  View* superview_ = nullptr;
  std::vector<View*> subviews_;
  bool needsDisplayAll_ = false;
  bool hasDirtyRect_ = false;
  ViewRect dirtyRect_;
  ViewPoint windowOrigin_;
  ViewMessageHandler* handler_ = nullptr;
  DragEventSource* eventSource_ = nullptr;
  ViewEventSink* eventSink_ = nullptr;
  std::unique_ptr<ViewAttachment> attachment_;
};

}  // namespace platform

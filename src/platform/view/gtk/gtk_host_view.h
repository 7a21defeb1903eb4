// The engine's display window on screen: a Cairo host view whose image
// surface is the backing store, shown by a focusable GTK drawing area with a
// scroll bar for each Scroller subview laid over it.
//
// Drawing: marks queue a redraw of the widget; the widget's draw handler has
// the view's sink paint what is marked into the store, then copies the store
// to the screen. A new widget size makes a new frame (and store) and tells the
// sink; the scrollers keep to the edges they were put on. scrollRect moves the
// store's pixels.
//
// Events: GDK's become ViewEvents for the sink. Click counts come from the
// desktop's double-click time and distance; a Ctrl-click or button 3 is a
// right mouse down; smooth scrolling adds up to whole wheel steps; keys other
// than the navigation keys are FunctionKey::kOther. During a mouse down the
// view is its window's drag event source: the pointer is grabbed, motion and
// release are queued for nextDragEvent(), which iterates the main loop until
// one comes; a lost grab, unmapping or destruction queues a release.
//
// Main thread only. GTK is reached only in the .cpp file.
#pragma once

#include <memory>
#include <string>

#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/drag_event.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class GtkHostView : public CairoHostView, private DragEventSource {
 public:
  GtkHostView(const CairoDevice& device, ViewRect frame, const std::string& accessibleId);
  ~GtkHostView() override;
  GtkHostView(const GtkHostView&) = delete;
  GtkHostView& operator=(const GtkHostView&) = delete;

  // The widget to put in a window (an overlay over the drawing area).
  GtkWidget* widget() const;
  // The drawing area, which takes the focus and the events.
  GtkWidget* drawingArea() const;

  void setNeedsDisplay() override;
  void setNeedsDisplayInRect(const ViewRect& rect) override;
  void scrollRect(const ViewRect& rect, ViewSize delta) override;

  // Assistive technologies read the drawing area as a text: the view's
  // accessible text (see gtk_accessible_text.h).
  bool accessibleTextInUse() const override;
  void accessibleTextChanged() override;
  void accessibleCaretMoved(int offset) override;

  // Paints what is marked now and queues the copy to the screen.
  void updateNow();
  // Places and sets each Scroller subview's bar.
  void syncScrollers();

  struct Impl;

 private:
  DragEvent nextDragEvent() override;

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

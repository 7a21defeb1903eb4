/*
 * Hosts an engine view in GTK: a drawing area for its content, under an overlay that also holds a
 * GTK scrollbar per Scroller subview. Input signals become ViewEvents for the view's sink; during
 * a mouse down, motion and release are queued instead, for a drag loop that pulls them with
 * nextDragEvent. Drawing runs the other way: marks queue a GTK draw, and onDraw has the sink draw
 * what is marked before it paints the surface. syncScrollers matches the bars to the scrollers,
 * putting off making or destroying bars while a draw runs.
 */
#include "platform/view/gtk/gtk_host_view.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/gtk/gtk_accessible_text.h"
#include "platform/view/scroller.h"
#include "platform/view/view_event.h"

namespace platform {

// The state the signal handlers share. They get its address as their data, so it must stay in
// place until they are disconnected.
struct GtkHostView::Impl {
  GtkHostView& view;
  GtkWidget* overlay = nullptr;  // referenced: lives as long as the view
  // Owned by the overlay, its container, and so kept alive by the reference to that.
  GtkWidget* area = nullptr;
  struct Bar {
    GtkWidget* widget;
    // The scroller's frame at the last sync; a difference from it is what makes syncScrollers ask
    // for a new layout.
    ViewRect frame;
  };
  std::map<Scroller*, Bar> bars;

  // Click counting.
  guint32 lastPressTime = 0;
  double lastPressX = 0;
  double lastPressY = 0;
  // 0 until the first left press, which therefore cannot count as a repeat of anything.
  int clickCount = 0;
  // Set by a right press or a control-click, so that the release of either button is reported as
  // the right one's.
  bool rightButtonDown = false;

  // Smooth scrolling not yet a whole step.
  double scrollRemainder = 0;

  // The drag of a mouse down in progress.
  bool dragging = false;
  // Null when no grab is held, also when the grab was refused, which makes endGrab harmless to
  // call at any time.
  GdkSeat* grabbedSeat = nullptr;
  // Oldest first. A release, when there is one, is the last entry, since queueing it ends the
  // drag.
  std::deque<DragEvent> dragEvents;

  // The top-level window whose moves are watched (weak), and its handler.
  GtkWidget* watchedTop = nullptr;
  gulong topConfigured = 0;

  // While the area draws, its overlay is drawing its children: a bar made
  // or destroyed then would be drawn half made or after it has gone, so
  // such changes wait for the idle source.
  bool drawing = false;
  guint laterSync = 0;
  // Bars whose scrollers went during a draw, destroyed at idle.
  std::vector<GtkWidget*> goneBars;

  explicit Impl(GtkHostView& owner) : view(owner) {}

  void dispatch(const ViewEvent& event) {
    // Without a sink the event is dropped.
    if (ViewEventSink* sink = view.eventSink()) sink->viewEvent(event);
  }
  void queueRelease(double x, double y, unsigned flags) {
    // Does nothing outside a drag, so a drag gets one release however many of button, unmap and
    // broken grab report its end.
    if (!dragging) return;
    // Places are queued in window coordinates, as DragEvent asks; clearing the flag afterwards is
    // what lets nextDragEvent stop waiting.
    dragEvents.push_back({DragEvent::Kind::kRelease, view.convertToWindow({x, y}), flags});
    dragging = false;
  }
  void endGrab() {
    if (grabbedSeat != nullptr) gdk_seat_ungrab(grabbedSeat);
    grabbedSeat = nullptr;
  }
  void unwatchTop() {
    // The weak pointer turns null by itself when the window goes, so a handler is not disconnected
    // from a dead window.
    if (watchedTop == nullptr) return;
    g_signal_handler_disconnect(watchedTop, topConfigured);
    g_object_remove_weak_pointer(G_OBJECT(watchedTop), reinterpret_cast<gpointer*>(&watchedTop));
    watchedTop = nullptr;
    topConfigured = 0;
  }
};

namespace {

using Impl = GtkHostView::Impl;

// Modifiers other than shift, control and GDK's first modifier, such as the lock keys, are
// dropped.
unsigned modifierFlags(guint state) {
  unsigned flags = 0;
  if (state & GDK_SHIFT_MASK) flags |= kShiftKeyMask;
  if (state & GDK_CONTROL_MASK) flags |= kControlKeyMask;
  if (state & GDK_MOD1_MASK) flags |= kAlternateKeyMask;
  return flags;
}

ViewEvent pointerEvent(ViewEvent::Kind kind, double x, double y, unsigned flags) {
  ViewEvent event;
  event.kind = kind;
  event.location = {x, y};
  event.modifierFlags = flags;
  return event;
}

FunctionKey functionKey(guint keyval) {
  switch (keyval) {
    // Keypad keys count as their main-block twins.
    case GDK_KEY_space: case GDK_KEY_KP_Space: return FunctionKey::kSpace;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return FunctionKey::kUp;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return FunctionKey::kDown;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return FunctionKey::kLeft;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return FunctionKey::kRight;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return FunctionKey::kHome;
    case GDK_KEY_End: case GDK_KEY_KP_End: return FunctionKey::kEnd;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return FunctionKey::kPageUp;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return FunctionKey::kPageDown;
    case GDK_KEY_Tab: case GDK_KEY_KP_Tab: return FunctionKey::kTab;
    // GDK reports shift with Tab as a key of its own, hence the separate case.
    case GDK_KEY_ISO_Left_Tab: return FunctionKey::kBackTab;
    default: return FunctionKey::kOther;
  }
}

// The count of this press: one more than the last when it comes within the
// desktop's double-click time and distance of it.
int countClick(Impl& impl, const GdkEventButton& event) {
  // Used when the settings give no value; g_object_get overwrites them otherwise.
  gint time = 400;
  gint distance = 5;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, "gtk-double-click-distance", &distance,
               nullptr);
  // The times are unsigned 32-bit milliseconds, so the subtraction stays right when the clock
  // wraps: 10 after 4294967290 is 16. With a limit of 400, presses at 1000 and 1300 count 1 and 2,
  // and one at 1800 starts again at 1. Distance is measured from the previous press, not from the
  // first of the series.
  const bool repeated = impl.clickCount > 0 && event.time - impl.lastPressTime <= static_cast<guint32>(time) &&
                        std::abs(event.x - impl.lastPressX) <= distance &&
                        std::abs(event.y - impl.lastPressY) <= distance;
  impl.clickCount = repeated ? impl.clickCount + 1 : 1;
  impl.lastPressTime = event.time;
  impl.lastPressX = event.x;
  impl.lastPressY = event.y;
  return impl.clickCount;
}

// Keeps the screen place (y upwards) of the window content the view sits in,
// so that the engine's client-to-screen points are screen points. Taken when
// the area is laid out, drawn or pressed, and whenever its top-level window
// is moved.
void refreshWindowOrigin(Impl& impl) {
  GtkWidget* top = gtk_widget_get_toplevel(impl.area);
  // gtk_widget_get_toplevel answers with the topmost ancestor even when that is not a window, so
  // its kind is checked too.
  if (!gtk_widget_get_realized(impl.area) || !gtk_widget_is_toplevel(top)) return;
  GdkWindow* topWindow = gtk_widget_get_window(top);
  int inTopX = 0;
  int inTopY = 0;
  if (topWindow == nullptr || !gtk_widget_translate_coordinates(impl.area, top, 0, 0, &inTopX, &inTopY)) return;
  int originX = 0;
  int originY = 0;
  // GDK's screen coordinates run downwards from the top; subtracting from the screen's bottom
  // turns them upwards. With the bottom at 1080, a window at y 100 and the area 30 below its top,
  // the corner is at 950.
  gdk_window_get_origin(topWindow, &originX, &originY);
  // The area's top-left corner on the screen, and where the content puts it.
  const ViewPoint corner{static_cast<double>(originX + inTopX),
                         static_cast<double>(ui::gtkScreenBottom() - (originY + inTopY))};
  const ViewPoint inContent = impl.view.convertToWindow({0, 0});
  // The origin belongs to the root of the view tree, so the view's own place in the content is
  // taken off the corner before it is set there.
  View* content = &impl.view;
  while (content->superview() != nullptr) content = content->superview();
  content->setWindowOrigin({corner.x - inContent.x, corner.y - inContent.y});
}

gboolean onTopConfigured(GtkWidget*, GdkEvent*, gpointer data) {
  ui::CallbackGuard::invoke([&] { refreshWindowOrigin(*static_cast<Impl*>(data)); });
  // FALSE lets the window's other handlers see the event too.
  return FALSE;
}

// Follows the area into its top-level window, whose configure events tell of
// moves that neither redraw nor lay out the area.
void onHierarchyChanged(GtkWidget*, GtkWidget*, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  GtkWidget* top = gtk_widget_get_toplevel(impl.area);
  // An area taken out of its window has a topmost ancestor that is no window; it counts as having
  // none, which ends the watch.
  if (!gtk_widget_is_toplevel(top)) top = nullptr;
  // A change further up that leaves the same window must not connect a second handler.
  if (top == impl.watchedTop) return;
  impl.unwatchTop();
  if (top == nullptr) return;
  impl.watchedTop = top;
  // Pairs with g_object_remove_weak_pointer in unwatchTop: GTK writes null into watchedTop when
  // the window goes.
  g_object_add_weak_pointer(G_OBJECT(top), reinterpret_cast<gpointer*>(&impl.watchedTop));
  impl.topConfigured = g_signal_connect(top, "configure-event", G_CALLBACK(onTopConfigured), &impl);
}

gboolean onButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  refreshWindowOrigin(impl);
  // GDK's own double and triple presses are ignored: we count presses ourselves.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  ui::CallbackGuard::invoke([&] {
    // Key presses go to the widget with the focus, so a click must bring it here.
    gtk_widget_grab_focus(widget);
    ViewEvent viewEvent = pointerEvent(ViewEvent::Kind::kMouseDown, event->x, event->y, modifierFlags(event->state));
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    // A control-click counts as a right click. Neither touches the click count, which belongs to
    // left presses.
    if (event->button == 3 || (event->button == 1 && control)) {
      viewEvent.kind = ViewEvent::Kind::kRightMouseDown;
      viewEvent.clickCount = 1;
      impl.rightButtonDown = true;
      impl.dispatch(viewEvent);
      return;
    }
    if (event->button != 1) return;
    // Also records the place of the press, which onGrabBroken and onUnmap use for a release that
    // has no place of its own.
    viewEvent.clickCount = countClick(impl, *event);
    // The sink may run a drag loop inside the mouse down: until it returns,
    // motion and release go to nextDragEvent().
    impl.dragging = true;
    impl.dragEvents.clear();
    // The grab keeps motion and release coming while the pointer is outside the area. The drag
    // goes on without it when it is refused.
    GdkSeat* seat = gdk_event_get_seat(reinterpret_cast<GdkEvent*>(event));
    if (seat != nullptr && gdk_seat_grab(seat, gtk_widget_get_window(widget), GDK_SEAT_CAPABILITY_POINTER, FALSE,
                                         nullptr, reinterpret_cast<GdkEvent*>(event), nullptr,
                                         nullptr) == GDK_GRAB_SUCCESS) {
      impl.grabbedSeat = seat;
    }
    // Ends the grab and empties the queue on each way out of the block, an exception from the sink
    // included, so no stale event reaches the next drag.
    struct EndDrag {
      Impl& impl;
      ~EndDrag() {
        impl.endGrab();
        impl.dragEvents.clear();
      }
    } endDrag{impl};
    // May take long: a sink that calls nextDragEvent runs the main loop here, and other handlers
    // of this view run meanwhile.
    impl.dispatch(viewEvent);
    // A release the drag loop did not take is the mouse up's.
    if (!impl.dragging) {
      // Still dragging here means no release has come, and onButtonRelease will report it later.
      // Otherwise either the loop took the release and the queue is empty, or it is the last entry
      // and is sent on now as a mouse up.
      const bool released = !impl.dragEvents.empty() && impl.dragEvents.back().kind == DragEvent::Kind::kRelease;
      if (released) {
        // Copied before the queue is emptied, and turned back from window to view coordinates,
        // undoing queueRelease.
        const DragEvent release = impl.dragEvents.back();
        const ViewPoint at = impl.view.convertFromWindow(release.locationInWindow);
        impl.dragEvents.clear();
        impl.dispatch(pointerEvent(ViewEvent::Kind::kMouseUp, at.x, at.y, release.modifierFlags));
      }
    }
    // From here on, motion and release go straight to the sink again.
    impl.dragging = false;
  });
  return TRUE;
}

gboolean onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    const unsigned flags = modifierFlags(event->state);
    // Asked before the drag test, and for button 1 too, because a control-click is let go with the
    // left button.
    if (impl.rightButtonDown && (event->button == 3 || event->button == 1)) {
      impl.rightButtonDown = false;
      impl.dispatch(pointerEvent(ViewEvent::Kind::kRightMouseUp, event->x, event->y, flags));
      return;
    }
    if (event->button != 1) return;
    // A drag loop is waiting for this event, so it goes to the queue and not to the sink.
    if (impl.dragging) {
      impl.queueRelease(event->x, event->y, flags);
      return;
    }
    impl.dispatch(pointerEvent(ViewEvent::Kind::kMouseUp, event->x, event->y, flags));
  });
  return TRUE;
}

gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    const unsigned flags = modifierFlags(event->state);
    if (impl.dragging) {
      // Queued in window coordinates to match the release.
      impl.dragEvents.push_back({DragEvent::Kind::kDrag, impl.view.convertToWindow({event->x, event->y}), flags});
      return;
    }
    impl.dispatch(pointerEvent(ViewEvent::Kind::kMouseMoved, event->x, event->y, flags));
  });
  return TRUE;
}

gboolean onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  // While the mouse button is dragged, entering and leaving are not reported.
  if (impl.dragging) return TRUE;
  ui::CallbackGuard::invoke([&] {
    const auto kind = event->type == GDK_ENTER_NOTIFY ? ViewEvent::Kind::kMouseEntered : ViewEvent::Kind::kMouseExited;
    impl.dispatch(pointerEvent(kind, event->x, event->y, modifierFlags(event->state)));
  });
  return TRUE;
}

gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    // GDK's downward is positive; a wheel step down is Cocoa's -1.
    double down = 0;
    if (event->direction == GDK_SCROLL_UP) down = -1;
    if (event->direction == GDK_SCROLL_DOWN) down = 1;
    if (event->direction == GDK_SCROLL_SMOOTH) down = event->delta_y;
    // Fractions add up across events: three downward moves of 0.4 make 1.2, which sends one step
    // and keeps 0.2. Moves the other way first use up the remainder.
    impl.scrollRemainder += down;
    ViewEvent wheel = pointerEvent(ViewEvent::Kind::kScrollWheel, event->x, event->y, modifierFlags(event->state));
    while (std::abs(impl.scrollRemainder) >= 1) {
      const int step = impl.scrollRemainder > 0 ? 1 : -1;
      impl.scrollRemainder -= step;
      // The sign turns here: downwards is positive in GDK and negative in the event. The loop
      // sends one event per whole step, so a delta of 3 gives three events of -1.
      wheel.deltaY = -step;
      impl.dispatch(wheel);
    }
  });
  return TRUE;
}

gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    ViewEvent key;
    key.kind = ViewEvent::Kind::kKeyDown;
    // Keys without a function, letters among them, arrive as kOther.
    key.key = functionKey(event->keyval);
    key.modifierFlags = modifierFlags(event->state);
    impl.dispatch(key);
  });
  // Taken, so Tab does not move the focus.
  return TRUE;
}

gboolean onGrabBroken(GtkWidget*, GdkEvent*, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  // The grab is already gone, so the seat is forgotten and endGrab will not release it again.
  impl.grabbedSeat = nullptr;
  // No further release can be counted on, so one is made up at the last press; without it a drag
  // loop could wait for ever.
  impl.queueRelease(impl.lastPressX, impl.lastPressY, 0);
  return FALSE;
}

void onUnmap(GtkWidget*, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  // A hidden area gets no more pointer events, so a drag in progress is ended the same way.
  impl.queueRelease(impl.lastPressX, impl.lastPressY, 0);
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    refreshWindowOrigin(impl);
    // Set before syncScrollers, which reads it to decide whether bars may be made or destroyed
    // now.
    impl.drawing = true;
    // Clears the flag however the block is left; were it to stay set, syncScrollers would put off
    // its work again and again.
    struct Drawn {
      Impl& impl;
      ~Drawn() { impl.drawing = false; }
    } drawn{impl};
    impl.view.syncScrollers();
    // Lets the sink draw the marked part first, so the surface painted next is up to date.
    impl.view.updateNow();
    cairo_set_source_surface(cr, impl.view.surface(), 0, 0);
    cairo_paint(cr);
  });
  return TRUE;
}

// A square counts as vertical. syncScrollers applies the same rule when it picks a bar's
// orientation, and the two must agree.
bool isVertical(const ViewRect& frame) { return frame.height >= frame.width; }

// The engine puts a bar on the view's right or bottom edge once, when it
// shows it; as the view is resized each bar keeps its distance from that
// edge and its length follows the view.
void keepScrollersOnTheirEdges(View& view, ViewSize old) {
  const ViewSize now = view.frame().size();
  for (View* subview : view.subviews()) {
    if (dynamic_cast<Scroller*>(subview) == nullptr) continue;
    ViewRect frame = subview->frame();
    if (isVertical(frame)) {
      // A view growing from 400 to 500 wide moves a bar from x 385 to 485; its height changes by
      // as much as the view's, but not below 0.
      frame.x += now.width - old.width;
      frame.height = std::max(0.0, frame.height + now.height - old.height);
    } else {
      frame.y += now.height - old.height;
      frame.width = std::max(0.0, frame.width + now.width - old.width);
    }
    subview->setFrame(frame);
  }
}

void onSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    // The view fills the area, so its frame starts at 0, 0 whatever the area's place in the
    // window.
    const ViewRect frame{0, 0, static_cast<double>(allocation->width), static_cast<double>(allocation->height)};
    // Done before the size is compared, because the area can move without changing size.
    refreshWindowOrigin(impl);
    if (frame == impl.view.frame()) return;
    // Taken before setFrame replaces it; keepScrollersOnTheirEdges needs both sizes to find the
    // difference.
    const ViewSize old = impl.view.frame().size();
    impl.view.setFrame(frame);
    keepScrollersOnTheirEdges(impl.view, old);
    // The base class is named on purpose: the override would also call gtk_widget_queue_draw, here
    // in the middle of a layout.
    impl.view.View::setNeedsDisplay();
    // Told last, when the frame, the bars and the marks are already in their new state.
    if (ViewEventSink* sink = impl.view.eventSink()) sink->frameChanged();
  });
}

Scroller::Part scrollerPart(GtkScrollType scroll) {
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD: case GTK_SCROLL_STEP_UP: case GTK_SCROLL_STEP_LEFT:
      return Scroller::Part::kDecrementLine;
    case GTK_SCROLL_STEP_FORWARD: case GTK_SCROLL_STEP_DOWN: case GTK_SCROLL_STEP_RIGHT:
      return Scroller::Part::kIncrementLine;
    case GTK_SCROLL_PAGE_BACKWARD: case GTK_SCROLL_PAGE_UP: case GTK_SCROLL_PAGE_LEFT:
      return Scroller::Part::kDecrementPage;
    case GTK_SCROLL_PAGE_FORWARD: case GTK_SCROLL_PAGE_DOWN: case GTK_SCROLL_PAGE_RIGHT:
      return Scroller::Part::kIncrementPage;
    default:
      // A dragged knob arrives as a jump and lands here, as do the other kinds without a part of
      // their own.
      return Scroller::Part::kKnob;
  }
}

gboolean onScrollerChange(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  ui::CallbackGuard::invoke([&] {
    for (const auto& [scroller, bar] : impl.bars) {
      if (bar.widget != GTK_WIDGET(range)) continue;
      // The bar's value runs from 0 to 1 less the knob's share, the scroller's from 0 to 1, so
      // dividing by the travel converts: with a knob of 0.25, a value of 0.375 is 0.375 / 0.75 =
      // 0.5. A knob filling the bar has no travel, and the division is skipped. syncScrollers does
      // the reverse.
      const double travel = 1 - scroller->knobProportion();
      const Scroller::Part part = scrollerPart(scroll);
      if (part == Scroller::Part::kKnob && travel > 0) {
        scroller->setFloatValue(std::clamp(value / travel, 0.0, 1.0), scroller->knobProportion());
      }
      // Line and page parts leave the value alone; the sink decides how far they go.
      scroller->setHitPart(part);
      ViewEvent action;
      action.kind = ViewEvent::Kind::kScrollerAction;
      action.scroller = scroller;
      action.part = part;
      impl.dispatch(action);
      // Brings the bar to wherever the sink has put the scroller.
      impl.view.syncScrollers();
      // Must leave the loop here: syncScrollers has replaced the map being walked.
      return;
    }
  });
  // The engine sets the scroller; the bar follows it, not GTK's idea.
  return TRUE;
}

gboolean onChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer data) {
  auto& impl = *static_cast<Impl*>(data);
  for (const auto& [scroller, bar] : impl.bars) {
    if (bar.widget != child) continue;
    // GTK cannot draw a bar smaller than its least size: a bar that short
    // keeps that size, still at the far edge of where the scroller lies.
    const ViewRect& frame = scroller->frame();
    int leastWidth = 0;
    int leastHeight = 0;
    gtk_widget_get_preferred_width(child, &leastWidth, nullptr);
    gtk_widget_get_preferred_height(child, &leastHeight, nullptr);
    const int x = static_cast<int>(frame.x);
    const int y = static_cast<int>(frame.y);
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    *allocation = {x, y, std::max(width, leastWidth), std::max(height, leastHeight)};
    // The extra size grows inwards: a scroller at x 385, 8 wide, whose bar needs 13, is placed at
    // 380, so its right edge stays at 393.
    if (isVertical(frame)) allocation->x = x + width - allocation->width;
    if (!isVertical(frame)) allocation->y = y + height - allocation->height;
    return TRUE;
  }
  // Not one of our bars: FALSE leaves the placing to the overlay itself.
  return FALSE;
}

// The selection as the desktop's theme colours it, laid half over the text
// so that the text stays readable through it.
void onStyleUpdated(GtkWidget* widget, gpointer data) {
  GdkRGBA colour;
  // A theme without this colour leaves the current selection colour as it is.
  if (!gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), "theme_selected_bg_color", &colour)) return;
  auto& impl = *static_cast<Impl*>(data);
  impl.view.setSelectionColor({colour.red, colour.green, colour.blue, 0.5});
  impl.view.setNeedsDisplay();
}

}  // namespace

GtkHostView::GtkHostView(const CairoDevice& device, ViewRect frame, const std::string& accessibleId)
    : CairoHostView(device, frame), impl_(std::make_unique<Impl>(*this)) {
  impl_->overlay = gtk_overlay_new();
  // A new widget's reference is floating; sinking it makes it ours, so the overlay stays alive
  // even when its container lets it go.
  g_object_ref_sink(impl_->overlay);
  impl_->area = newAccessibleTextArea(*this);
  // Without this gtk_widget_grab_focus has no effect and no keys arrive.
  gtk_widget_set_can_focus(impl_->area, TRUE);
  // The first frame becomes the least size GTK lays the area out at; the expand flags let it grow
  // from there.
  gtk_widget_set_size_request(impl_->area, static_cast<int>(frame.width), static_cast<int>(frame.height));
  gtk_widget_set_hexpand(impl_->area, TRUE);
  gtk_widget_set_vexpand(impl_->area, TRUE);
  // A drawing area does not receive these events unless it asks for them.
  gtk_widget_add_events(impl_->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                         GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                                         GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK);
  gtk_container_add(GTK_CONTAINER(impl_->overlay), impl_->area);
  if (!accessibleId.empty()) atk_object_set_accessible_id(gtk_widget_get_accessible(impl_->area), accessibleId.c_str());
  Impl* data = impl_.get();
  g_signal_connect(impl_->area, "button-press-event", G_CALLBACK(onButtonPress), data);
  g_signal_connect(impl_->area, "button-release-event", G_CALLBACK(onButtonRelease), data);
  g_signal_connect(impl_->area, "motion-notify-event", G_CALLBACK(onMotion), data);
  g_signal_connect(impl_->area, "enter-notify-event", G_CALLBACK(onCrossing), data);
  g_signal_connect(impl_->area, "leave-notify-event", G_CALLBACK(onCrossing), data);
  g_signal_connect(impl_->area, "scroll-event", G_CALLBACK(onScroll), data);
  g_signal_connect(impl_->area, "key-press-event", G_CALLBACK(onKeyPress), data);
  g_signal_connect(impl_->area, "grab-broken-event", G_CALLBACK(onGrabBroken), data);
  g_signal_connect(impl_->area, "unmap", G_CALLBACK(onUnmap), data);
  g_signal_connect(impl_->area, "draw", G_CALLBACK(onDraw), data);
  g_signal_connect(impl_->area, "size-allocate", G_CALLBACK(onSizeAllocate), data);
  g_signal_connect(impl_->area, "hierarchy-changed", G_CALLBACK(onHierarchyChanged), data);
  // Connected to the overlay, not the area, since the overlay is what places the bars.
  g_signal_connect(impl_->overlay, "get-child-position", G_CALLBACK(onChildPosition), data);
  g_signal_connect(impl_->area, "style-updated", G_CALLBACK(onStyleUpdated), data);
  // Called once by hand, because the signal tells of changes and not of the style at the start.
  onStyleUpdated(impl_->area, data);
  // Makes the view's drag loops pull their events from nextDragEvent.
  setDragEventSource(this);
}

GtkHostView::~GtkHostView() {
  // The idle source holds the Impl as its data and must not run after it.
  if (impl_->laterSync != 0) g_source_remove(impl_->laterSync);
  impl_->queueRelease(0, 0, 0);
  impl_->endGrab();
  impl_->unwatchTop();
  // Disconnected before the widgets are destroyed: destroying emits signals such as unmap, which
  // would call back into a view that is half gone.
  g_signal_handlers_disconnect_by_data(impl_->area, impl_.get());
  g_signal_handlers_disconnect_by_data(impl_->overlay, impl_.get());
  for (const auto& [scroller, bar] : impl_->bars) g_signal_handlers_disconnect_by_data(bar.widget, impl_.get());
  gtk_widget_destroy(impl_->overlay);
  // Gives back the reference taken in the constructor, after destroying has taken the overlay out
  // of its container.
  g_object_unref(impl_->overlay);
}

GtkWidget* GtkHostView::widget() const { return impl_->overlay; }

GtkWidget* GtkHostView::drawingArea() const { return impl_->area; }

bool GtkHostView::accessibleTextInUse() const { return accessibleTextRead(impl_->area); }

void GtkHostView::accessibleTextChanged() { announceAccessibleTextChanged(impl_->area); }

void GtkHostView::accessibleCaretMoved(int offset) { announceAccessibleCaretMoved(impl_->area, offset); }

void GtkHostView::setNeedsDisplay() {
  CairoHostView::setNeedsDisplay();
  gtk_widget_queue_draw(impl_->area);
}

void GtkHostView::setNeedsDisplayInRect(const ViewRect& rect) {
  CairoHostView::setNeedsDisplayInRect(rect);
  // GTK takes whole pixels, so the start is rounded down and the size up, plus one for what the
  // start lost: x 10.6 with width 6 ends at 16.6, and 10 + 7 covers it where 10 + 6 would not.
  gtk_widget_queue_draw_area(impl_->area, static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                             static_cast<int>(std::ceil(rect.width)) + 1, static_cast<int>(std::ceil(rect.height)) + 1);
}

void GtkHostView::scrollRect(const ViewRect& rect, ViewSize delta) {
  CairoHostView::scrollRect(rect, delta);
  // Marks the whole rectangle, so all of it is drawn again and shown by GTK.
  setNeedsDisplayInRect(rect);
}

void GtkHostView::updateNow() {
  if (!needsDisplay()) return;
  const ViewRect all{0, 0, frame().width, frame().height};
  // Read before the marks are cleared on the next line.
  const ViewRect marked = needsDisplayAll() ? all : dirtyRect();
  // Cleared before the sink draws, so whatever it marks while drawing stays marked for the next
  // update.
  clearNeedsDisplay();
  if (ViewEventSink* sink = eventSink()) sink->draw(marked);
  // The sink's drawing reaches the screen when GTK next draws the area, hence the request.
  gtk_widget_queue_draw(impl_->area);
}

void GtkHostView::syncScrollers() {
  std::map<Scroller*, Impl::Bar> kept;
  bool moved = false;
  // During a draw, bars are neither made nor destroyed: that waits for idle.
  bool deferred = false;
  for (View* subview : subviews()) {
    auto* scroller = dynamic_cast<Scroller*>(subview);
    if (scroller == nullptr) continue;
    Impl::Bar bar{};
    if (auto found = impl_->bars.find(scroller); found != impl_->bars.end()) {
      bar = found->second;
      // Known bars move from the old map to kept, so what is left in the old map at the end are
      // the bars whose scroller has gone.
      impl_->bars.erase(found);
    } else if (impl_->drawing) {
      deferred = true;
      // Left out of kept, so the sync at idle finds no bar for it and makes one.
      continue;
    } else {
      const bool vertical = scroller->frame().height >= scroller->frame().width;
      bar.widget = gtk_scrollbar_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
      g_signal_connect(bar.widget, "change-value", G_CALLBACK(onScrollerChange), impl_.get());
      gtk_overlay_add_overlay(GTK_OVERLAY(impl_->overlay), bar.widget);
      gtk_widget_show(bar.widget);
      moved = true;
    }
    if (bar.frame != scroller->frame()) {
      bar.frame = scroller->frame();
      moved = true;
    }
    const double knob = std::clamp(scroller->knobProportion(), 0.0, 1.0);
    // GTK's value stops at the upper bound less the page size, so the position is scaled to what
    // the knob leaves free: position 0.5 with a knob of 0.25 gives 0.375. onScrollerChange
    // converts back.
    const double value = std::clamp(scroller->floatValue(), 0.0, 1.0) * (1 - knob);
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar.widget));
    // Configured just when something differs, so an unchanged bar is not made to redraw on every
    // sync.
    if (gtk_adjustment_get_value(adjustment) != value || gtk_adjustment_get_page_size(adjustment) != knob ||
        gtk_adjustment_get_upper(adjustment) != 1) {
      gtk_adjustment_configure(adjustment, value, 0, 1, 0.01, knob, knob);
    }
    if (gtk_widget_get_sensitive(bar.widget) != scroller->isEnabled()) {
      gtk_widget_set_sensitive(bar.widget, scroller->isEnabled());
    }
    kept.emplace(scroller, bar);
  }
  // Bars whose scroller has left the view go too.
  for (const auto& [gone, bar] : impl_->bars) {
    // Its scroller may be gone: the bar no longer reaches it.
    g_signal_handlers_disconnect_by_data(bar.widget, impl_.get());
    if (impl_->drawing) {
      // Kept aside for the next sync outside a draw, as the overlay may still be about to draw
      // this bar.
      impl_->goneBars.push_back(bar.widget);
      deferred = true;
      continue;
    }
    gtk_widget_destroy(bar.widget);
    moved = true;
  }
  if (!impl_->drawing) {
    // The list is emptied before its widgets are destroyed, so none can be destroyed twice.
    for (GtkWidget* gone : std::exchange(impl_->goneBars, {})) gtk_widget_destroy(gone);
  }
  impl_->bars = std::move(kept);
  // A new layout makes the overlay ask onChildPosition again, which is how a changed frame reaches
  // the bar.
  if (moved) gtk_widget_queue_resize(impl_->overlay);
  // One waiting source is enough, however many draws put something off before it runs.
  if (deferred && impl_->laterSync == 0) {
    // Before the next layout and frame, so the bars show at once.
    impl_->laterSync = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
          auto& impl = *static_cast<Impl*>(data);
          // Reset first: the source ends with this call, and a sync that puts something off again
          // must be able to add a new one.
          impl.laterSync = 0;
          ui::CallbackGuard::invoke([&] { impl.view.syncScrollers(); });
          return G_SOURCE_REMOVE;
        },
        impl_.get(), nullptr);
  }
}

DragEvent GtkHostView::nextDragEvent() {
  while (impl_->dragEvents.empty() && impl_->dragging) {
    // Runs the main loop until something happens. The motion, release, unmap and broken grab
    // handlers fill the queue from here, and the test is made again after each round.
    g_main_context_iteration(nullptr, TRUE);
  }
  // No drag is going on and nothing is left: a release is answered, so a caller looping until the
  // release stops.
  if (impl_->dragEvents.empty()) return {DragEvent::Kind::kRelease, {}, 0};
  DragEvent next = impl_->dragEvents.front();
  impl_->dragEvents.pop_front();
  return next;
}

}  // namespace platform

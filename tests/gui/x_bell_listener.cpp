/*
 * Opens an X connection of its own, selects XKB bell events on it and counts them while a caller
 * waits. The constructor stops at the first step that fails and leaves behind the state that
 * ready() reads. Events are taken off the queue only in waitForMore(), so the count grows only
 * during that call.
 */
#include "gui/x_bell_listener.h"

#include <X11/XKBlib.h>

#include <thread>

namespace vestamar::gui {

struct BellListener::State {
  Display* display = nullptr;
  int eventBase = -1;
  int bells = 0;
};

BellListener::BellListener() : state_(std::make_unique<State>()) {
  state_->display = XOpenDisplay(nullptr);
  if (state_->display == nullptr) return;
  int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(state_->display, &opcode, &state_->eventBase, &error, &major, &minor)) {
    // A negative base is what ready() takes as no XKB.
    state_->eventBase = -1;
    return;
  }
  XkbSelectEvents(state_->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  // Makes the server process the selection before the constructor returns, so that a bell rung
  // right afterwards is not missed.
  XSync(state_->display, False);
}

BellListener::~BellListener() {
  if (state_->display != nullptr) XCloseDisplay(state_->display);
}

bool BellListener::ready() const { return state_->display != nullptr && state_->eventBase >= 0; }

int BellListener::waitForMore(int seen, std::chrono::milliseconds limit) {
  if (!ready()) return state_->bells;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    XSync(state_->display, False);
    while (XPending(state_->display) > 0) {
      XEvent event;
      XNextEvent(state_->display, &event);
      // XKB events share one event type; the subtype tells a bell from the rest.
      if (event.type == state_->eventBase && reinterpret_cast<XkbEvent*>(&event)->any.xkb_type == XkbBellNotify)
        ++state_->bells;
    }
    // Checked after the queue is drained, so even a limit of zero counts the bells already
    // delivered.
    if (state_->bells > seen || std::chrono::steady_clock::now() >= deadline) return state_->bells;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace vestamar::gui

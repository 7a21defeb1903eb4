// A sheet: a dialog over one window that takes that window's input until it
// ends, as a document's sheet does; the other windows go on working. It
// ends with a code: kModalStopped for a confirmation, kModalAborted for a
// cancel or a close by the window manager. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/modal_session.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Toolkit;

// A sheet ends with the codes a modal session ends with.
inline constexpr int kModalStopped = ModalSession::kStopped;
inline constexpr int kModalAborted = ModalSession::kAborted;

class Sheet {
 public:
  // Makes the sheet's window (style kSheet); its content is the caller's.
  Sheet(Toolkit& toolkit, WindowOptions options);
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  Window& window() { return *window_; }
  // Shows the sheet at the top of `parent`, centred, above it; the parent
  // takes no input until the sheet ends. Nothing while it is shown.
  void begin(Window& parent);
  // Takes the sheet away, gives the parent its input back, then calls
  // onEnded with the code. Nothing when it is not shown.
  void end(int code);
  bool isShown() const { return parent_ != nullptr; }
  Window* parent() const { return parent_; }

  std::function<void(int code)> onEnded;

 private:
  std::unique_ptr<Window> window_;
  Window* parent_ = nullptr;
};

}  // namespace platform::ui

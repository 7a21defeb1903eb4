#include "platform/ui/sheet.h"

#include <utility>

#include "platform/error.h"
#include "platform/ui/toolkit.h"

namespace platform::ui {

Sheet::Sheet(Toolkit& toolkit, WindowOptions options) {
  options.style = WindowStyle::kSheet;
  window_ = toolkit.makeWindow(options);
  if (!window_) throw Error("no window for the sheet \"" + options.identifier + "\"");
  // Closed by the window manager: a cancel; the window stays for the next
  // showing.
  window_->shouldClose = [this] {
    end(kModalAborted);
    return false;
  };
}

Sheet::~Sheet() {
  if (parent_ != nullptr) parent_->setBlocked(false);
  window_->shouldClose = nullptr;
}

void Sheet::begin(Window& parent) {
  if (parent_ != nullptr) return;
  parent_ = &parent;
  const ViewRect over = parent.frame();
  ViewRect frame = window_->frame();
  frame.x = over.x + (over.width - frame.width) / 2;
  frame.y = over.y + over.height - frame.height;
  window_->setFrame(frame);
  window_->setParent(&parent);
  parent.setBlocked(true);
  window_->makeKeyAndOrderFront();
}

void Sheet::end(int code) {
  if (parent_ == nullptr) return;
  Window* parent = std::exchange(parent_, nullptr);
  window_->hide();
  window_->setParent(nullptr);
  parent->setBlocked(false);
  parent->makeKeyAndOrderFront();
  if (onEnded) onEnded(code);
}

}  // namespace platform::ui

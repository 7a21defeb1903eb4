// Counts the bells the X server rings (XKB bell notifications) from the
// listener's making on, whichever client rang them: how a test hears the
// error bell of a field that refuses a keystroke. Kept apart from the tests'
// files, as Xlib's headers define common words as macros.
#pragma once

#include <chrono>
#include <memory>

namespace vestamar::gui {

class BellListener {
 public:
  BellListener();
  ~BellListener();
  BellListener(const BellListener&) = delete;
  BellListener& operator=(const BellListener&) = delete;

  // Whether the display answered and takes bell notifications.
  bool ready() const;
  // The bells heard so far, waiting up to `limit` for one more than `seen`.
  int waitForMore(int seen, std::chrono::milliseconds limit);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vestamar::gui

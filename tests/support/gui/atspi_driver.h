// GUI scenarios over AT-SPI, as a screen reader sees the program: wait for an
// application, find a control by role and accessible id (our controls carry
// their outlet name), act on it, read its text and states.
//
// AT-SPI calls are synchronous D-Bus calls that the application answers from
// its main loop, so the driver runs in another process than the program it
// drives (the GUI tests start themselves again as a helper).
#pragma once

#include <atspi/atspi.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vestamar::gui {

struct AccessibleFree {
  void operator()(AtspiAccessible* a) const { g_object_unref(a); }
};
using Accessible = std::unique_ptr<AtspiAccessible, AccessibleFree>;

class AtspiDriver {
 public:
  AtspiDriver();
  AtspiDriver(const AtspiDriver&) = delete;
  AtspiDriver& operator=(const AtspiDriver&) = delete;

  // The application of the process, once it shows up on the desktop.
  Accessible waitForApplication(pid_t pid, std::chrono::milliseconds timeout);
  // The first node below `root` (depth first) with the accessible id, and the
  // role when given; waits for it to appear. "#name" finds the element of a
  // page whose id is name.
  Accessible find(AtspiAccessible* root, const std::string& accessibleId, std::optional<AtspiRole> role,
                  std::chrono::milliseconds timeout);

  static std::string roleName(AtspiAccessible* node);
  // The node's text (its text interface, else its name).
  static std::string text(AtspiAccessible* node);
  static bool hasState(AtspiAccessible* node, AtspiStateType state);
  // The first node below `node` (itself included) with the role, depth first.
  static Accessible findRole(AtspiAccessible* node, AtspiRole role, int depth = 0);
  // The text a page's node reads as: its own text with each embedded object
  // (U+FFFC) replaced by that child's text, in order; a node without text of
  // its own (the document) gives its blocks one a line.
  static std::string pageText(AtspiAccessible* node, int depth = 0);
  // Runs the named action ("click", "press", "activate"); false without it.
  static bool act(AtspiAccessible* node, const std::string& action);
  // The middle of the first `word` the node shows, on the screen, from its
  // text's character extents (its text may run beyond what it shows).
  static std::optional<std::pair<int, int>> wordPoint(AtspiAccessible* node, const std::string& word);
  // Gives a text field the keyboard and the text, as an input method would;
  // false when it cannot.
  static bool setText(AtspiAccessible* node, const std::string& text);
};

}  // namespace vestamar::gui

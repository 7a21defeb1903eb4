// Waits, as a screen reader would see it, until the program of a process
// shows a window whose name holds a text; scripts/run --smoke uses it:
//   atspi-wait --pid PID [--window TEXT] [--showing ID] [--text ID] [--timeout SECONDS]
// With --showing it waits further until the window and its control of that
// accessible id are on screen (mapped): a window is named before it is.
// Prints the window's name and exits 0; exits 1 when the time runs out.
// With --text it then prints the accessible text of the window's control of
// that id (a web view's: its page, blocks one a line) once the text is not
// empty and has stayed the same for a second and a half: pages fill in as
// they are generated.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "support/gui/atspi_driver.h"

namespace {

using vestamar::gui::Accessible;
using vestamar::gui::AtspiDriver;

int Usage() {
  std::cerr << "usage: atspi-wait --pid PID [--window TEXT] [--showing ID] [--text ID] [--timeout SECONDS]\n";
  return 2;
}

// The application's first top-level window whose name holds `text`, with
// that name; null while there is none.
std::pair<Accessible, std::string> WindowNamed(AtspiAccessible* application, const std::string& text) {
  const gint count = atspi_accessible_get_child_count(application, nullptr);
  for (gint i = 0; i < count; ++i) {
    Accessible window(atspi_accessible_get_child_at_index(application, i, nullptr));
    if (!window) continue;
    gchar* name = atspi_accessible_get_name(window.get(), nullptr);
    const std::string value = name != nullptr ? name : "";
    g_free(name);
    if (!value.empty() && value.find(text) != std::string::npos) return {std::move(window), value};
  }
  return {};
}

bool Showing(AtspiAccessible* node) {
  return AtspiDriver::hasState(node, ATSPI_STATE_VISIBLE) && AtspiDriver::hasState(node, ATSPI_STATE_SHOWING);
}

// The text of the control: its page when it holds one, else its own.
std::string ControlText(AtspiAccessible* control) {
  if (Accessible page = AtspiDriver::findRole(control, ATSPI_ROLE_DOCUMENT_WEB))
    return AtspiDriver::pageText(page.get());
  return AtspiDriver::text(control);
}

// Prints the settled text of the window's control `id`; false when none
// settles before `end`.
bool PrintSettledText(AtspiDriver& driver, AtspiAccessible* window, const std::string& id,
                      std::chrono::steady_clock::time_point end) {
  using namespace std::chrono_literals;
  std::string last;
  int same = 0;
  while (std::chrono::steady_clock::now() < end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    Accessible control = driver.find(window, id, std::nullopt, std::max(left, 1ms));
    const std::string now = control ? ControlText(control.get()) : std::string();
    same = !now.empty() && now == last ? same + 1 : 0;
    last = now;
    if (same == 3) {
      std::cout << now << "\n";
      return true;
    }
    std::this_thread::sleep_for(500ms);
  }
  std::cerr << "atspi-wait: the text of " << id << " did not settle: \"" << last << "\"\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  long pid = 0;
  long seconds = 60;
  std::string window;
  std::string showing;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--pid")
      pid = std::strtol(argv[++i], nullptr, 10);
    else if (arg == "--window")
      window = argv[++i];
    else if (arg == "--showing")
      showing = argv[++i];
    else if (arg == "--text")
      text = argv[++i];
    else if (arg == "--timeout")
      seconds = std::strtol(argv[++i], nullptr, 10);
    else
      return Usage();
  }
  if (pid <= 0 || seconds <= 0) return Usage();

  AtspiDriver driver;
  const auto timeout = std::chrono::seconds(seconds);
  const auto end = std::chrono::steady_clock::now() + timeout;
  Accessible application = driver.waitForApplication(static_cast<pid_t>(pid), timeout);
  if (!application) {
    std::cerr << "atspi-wait: process " << pid << " shows no application on the accessibility bus\n";
    return 1;
  }
  do {
    auto [found, name] = WindowNamed(application.get(), window);
    bool shown = found && showing.empty();
    if (found && !shown && Showing(found.get())) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      Accessible control =
          driver.find(found.get(), showing, std::nullopt, std::max(left, std::chrono::milliseconds(1)));
      shown = control && Showing(control.get());
    }
    if (shown) {
      std::cout << "window: " << name << "\n";
      if (text.empty()) return 0;
      std::cout.flush();
      return PrintSettledText(driver, found.get(), text, end) ? 0 : 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  std::cerr << "atspi-wait: no window named \"" << window << "\"" << (showing.empty() ? "" : " showing " + showing)
            << " within " << seconds << " s\n";
  return 1;
}

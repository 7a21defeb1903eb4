// Waits, as a screen reader would see it, until the program of a process
// shows a window whose name holds a text; scripts/run --smoke uses it:
//   atspi-wait --pid PID [--window TEXT] [--showing ID] [--timeout SECONDS]
// With --showing it waits further until the window and its control of that
// accessible id are on screen (mapped): a window is named before it is.
// Prints the window's name and exits 0; exits 1 when the time runs out.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <thread>

#include "support/gui/atspi_driver.h"

namespace {

using vestamar::gui::Accessible;
using vestamar::gui::AtspiDriver;

int Usage() {
  std::cerr << "usage: atspi-wait --pid PID [--window TEXT] [--showing ID] [--timeout SECONDS]\n";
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

}  // namespace

int main(int argc, char** argv) {
  long pid = 0;
  long seconds = 60;
  std::string window;
  std::string showing;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--pid") pid = std::strtol(argv[++i], nullptr, 10);
    else if (arg == "--window") window = argv[++i];
    else if (arg == "--showing") showing = argv[++i];
    else if (arg == "--timeout") seconds = std::strtol(argv[++i], nullptr, 10);
    else return Usage();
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
    if (found && showing.empty()) {
      std::cout << "window: " << name << "\n";
      return 0;
    }
    if (found && Showing(found.get())) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      Accessible control = driver.find(found.get(), showing, std::nullopt, std::max(left, std::chrono::milliseconds(1)));
      if (control && Showing(control.get())) {
        std::cout << "window: " << name << "\n";
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  std::cerr << "atspi-wait: no window named \"" << window << "\"" << (showing.empty() ? "" : " showing " + showing)
            << " within " << seconds << " s\n";
  return 1;
}

// Waits, as a screen reader would see it, until the program of a process
// shows a window whose name holds a text; scripts/run --smoke uses it:
//   atspi-wait --pid PID [--window TEXT] [--showing ID] [--timeout SECONDS]
//              [STEP...] [--text ID [--until PART]]
// With --showing it waits further until the window and its control of that
// accessible id are on screen (mapped): a window is named before it is.
// Prints the window's name. Then the steps, in their order, act as a user:
//   --settled ID           waits until the text of the window's control ID has
//                          settled (a page has loaded), as --text does
//   --type ID TEXT         the window's text field ID takes the keyboard and TEXT
//   --hover ID WORD        the pointer rests on the first WORD the window's
//                          control ID shows
//   --right-click ID WORD  a left click on that WORD, then a right click on it
//                          (a right click within a selection keeps it)
//   --choose ID            once the menu item ID shows, it is chosen
//   --then-window TEXT     waits until a window whose name holds TEXT, or
//                          whose accessible id is TEXT, shows; later steps and
//                          --text act in it
// With --text it then prints the accessible text of the window's control of
// that id (a web view's: its page, blocks one a line) once the text is not
// empty, holds PART when --until is given, and has stayed the same for a
// second and a half: pages fill in as they are generated.
// Exits 0, or 1 when the time runs out or a step cannot be done.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/gui/atspi_driver.h"

namespace {

using vestamar::gui::Accessible;
using vestamar::gui::AtspiDriver;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int Usage() {
  std::cerr << "usage: atspi-wait --pid PID [--window TEXT] [--showing ID] [--timeout SECONDS]\n"
               "                  [--settled ID] [--type ID TEXT] [--hover ID WORD] [--right-click ID WORD]\n"
               "                  [--choose ID] [--then-window TEXT] [--text ID [--until PART]]\n";
  return 2;
}

struct Step {
  std::string kind;  // the option without its dashes
  std::string first;
  std::string second;
};

std::chrono::milliseconds Left(Clock::time_point end) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()), 1ms);
}

// The application's top-level window named `text`, else the first whose
// name holds it (or, with `byId`, whose accessible id is `text`), with its
// name; null while there is none.
std::pair<Accessible, std::string> WindowNamed(AtspiAccessible* application, const std::string& text,
                                               bool byId = false) {
  const gint count = atspi_accessible_get_child_count(application, nullptr);
  std::pair<Accessible, std::string> holding;
  for (gint i = 0; i < count; ++i) {
    Accessible window(atspi_accessible_get_child_at_index(application, i, nullptr));
    if (!window) continue;
    gchar* name = atspi_accessible_get_name(window.get(), nullptr);
    const std::string value = name != nullptr ? name : "";
    g_free(name);
    if (value == text) return {std::move(window), value};
    if (!value.empty() && value.find(text) != std::string::npos) {
      if (!holding.first) holding = {std::move(window), value};
      continue;
    }
    if (!byId) continue;
    gchar* id = atspi_accessible_get_accessible_id(window.get(), nullptr);
    const bool same = id != nullptr && text == id;
    g_free(id);
    if (same) return {std::move(window), value.empty() ? text : value};
  }
  return holding;
}

bool Showing(AtspiAccessible* node) {
  return AtspiDriver::hasState(node, ATSPI_STATE_VISIBLE) && AtspiDriver::hasState(node, ATSPI_STATE_SHOWING);
}

// The text of the control: its page when it holds one, else its own. A
// window's text is its page's: none while the page loads, not its title.
std::string ControlText(AtspiAccessible* control) {
  if (Accessible page = AtspiDriver::findRole(control, ATSPI_ROLE_DOCUMENT_WEB))
    return AtspiDriver::pageText(page.get());
  const AtspiRole role = atspi_accessible_get_role(control, nullptr);
  if (role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_FRAME) return "";
  return AtspiDriver::text(control);
}

// Waits until the text of the window's control `id` has settled (holding
// `part`) and prints it when asked; false when none settles before `end`.
bool SettledText(AtspiDriver& driver, AtspiAccessible* window, const std::string& id, const std::string& part,
                 Clock::time_point end, bool print) {
  std::string last;
  int same = 0;
  while (Clock::now() < end) {
    Accessible control = driver.find(window, id, std::nullopt, Left(end));
    const std::string now = control ? ControlText(control.get()) : std::string();
    const bool ready = !now.empty() && now.find(part) != std::string::npos;
    same = ready && now == last ? same + 1 : 0;
    last = now;
    if (same == 3) {
      if (print) std::cout << now << "\n";
      return true;
    }
    std::this_thread::sleep_for(500ms);
  }
  std::cerr << "atspi-wait: the text of " << id << " did not settle"
            << (part.empty() ? "" : " holding \"" + part + "\"") << ": \"" << last << "\"\n";
  return false;
}

// Where the window's control `id` shows `word`; waits for both.
std::optional<std::pair<int, int>> WordOnScreen(AtspiDriver& driver, AtspiAccessible* window, const Step& step,
                                                Clock::time_point end) {
  while (Clock::now() < end) {
    Accessible control = driver.find(window, step.first, std::nullopt, Left(end));
    if (control) {
      if (auto point = AtspiDriver::wordPoint(control.get(), step.second)) return point;
    }
    std::this_thread::sleep_for(100ms);
  }
  std::cerr << "atspi-wait: " << step.first << " shows no \"" << step.second << "\"\n";
  return std::nullopt;
}

void Pointer(std::pair<int, int> point, const char* event) {
  atspi_generate_mouse_event(point.first, point.second, event, nullptr);
  std::this_thread::sleep_for(100ms);
}

// Runs one step; false when it cannot be done before `end`.
bool Run(AtspiDriver& driver, AtspiAccessible* application, Accessible& window, const Step& step,
         Clock::time_point end) {
  if (step.kind == "settled") return SettledText(driver, window.get(), step.first, {}, end, false);
  if (step.kind == "type") {
    Accessible field = driver.find(window.get(), step.first, std::nullopt, Left(end));
    if (field && AtspiDriver::setText(field.get(), step.second)) return true;
    std::cerr << "atspi-wait: " << step.first << " takes no text\n";
    return false;
  }
  if (step.kind == "hover" || step.kind == "right-click") {
    const std::optional<std::pair<int, int>> point = WordOnScreen(driver, window.get(), step, end);
    if (!point) return false;
    Pointer(*point, "abs");
    if (step.kind == "right-click") {
      Pointer(*point, "b1c");
      // Apart enough not to read as one double click.
      std::this_thread::sleep_for(500ms);
      Pointer(*point, "b3c");
    }
    return true;
  }
  if (step.kind == "choose") {
    while (Clock::now() < end) {
      Accessible item = driver.find(application, step.first, std::nullopt, Left(end));
      if (item && Showing(item.get()) && AtspiDriver::act(item.get(), "click")) return true;
      std::this_thread::sleep_for(100ms);
    }
    std::cerr << "atspi-wait: no menu item " << step.first << " to choose\n";
    return false;
  }
  // then-window
  while (Clock::now() < end) {
    Accessible found = WindowNamed(application, step.first, true).first;
    if (found && Showing(found.get())) {
      window = std::move(found);
      return true;
    }
    std::this_thread::sleep_for(100ms);
  }
  std::cerr << "atspi-wait: no window \"" << step.first << "\" showed\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  long pid = 0;
  long seconds = 60;
  std::string window;
  std::string showing;
  std::string text;
  std::string until;
  std::vector<Step> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool pair = arg == "--type" || arg == "--hover" || arg == "--right-click";
    if (i + (pair ? 2 : 1) >= argc) return Usage();
    if (arg == "--pid")
      pid = std::strtol(argv[++i], nullptr, 10);
    else if (arg == "--window")
      window = argv[++i];
    else if (arg == "--showing")
      showing = argv[++i];
    else if (arg == "--text")
      text = argv[++i];
    else if (arg == "--until")
      until = argv[++i];
    else if (arg == "--timeout")
      seconds = std::strtol(argv[++i], nullptr, 10);
    else if (pair) {
      steps.push_back({arg.substr(2), argv[i + 1], argv[i + 2]});
      i += 2;
    } else if (arg == "--settled" || arg == "--choose" || arg == "--then-window")
      steps.push_back({arg.substr(2), argv[++i], {}});
    else
      return Usage();
  }
  if (pid <= 0 || seconds <= 0) return Usage();

  AtspiDriver driver;
  const auto timeout = std::chrono::seconds(seconds);
  const auto end = Clock::now() + timeout;
  Accessible application = driver.waitForApplication(static_cast<pid_t>(pid), timeout);
  if (!application) {
    std::cerr << "atspi-wait: process " << pid << " shows no application on the accessibility bus\n";
    return 1;
  }
  do {
    auto [found, name] = WindowNamed(application.get(), window);
    bool shown = found && showing.empty();
    // A window whose text is asked for counts once it holds that control:
    // the splash, named like the program, comes before the program's
    // windows.
    if (shown && !text.empty()) shown = static_cast<bool>(driver.find(found.get(), text, std::nullopt, 1ms));
    if (found && !shown && Showing(found.get())) {
      Accessible control = driver.find(found.get(), showing, std::nullopt, Left(end));
      shown = control && Showing(control.get());
    }
    if (shown) {
      std::cout << "window: " << name << std::endl;
      for (const Step& step : steps) {
        if (!Run(driver, application.get(), found, step, end)) return 1;
        std::cout.flush();
      }
      if (text.empty()) return 0;
      return SettledText(driver, found.get(), text, until, end, true) ? 0 : 1;
    }
    std::this_thread::sleep_for(100ms);
  } while (Clock::now() < end);
  std::cerr << "atspi-wait: no window named \"" << window << "\"" << (showing.empty() ? "" : " showing " + showing)
            << " within " << seconds << " s\n";
  return 1;
}

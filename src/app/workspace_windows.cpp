#include "app/workspace_windows.h"

#include <algorithm>

#include "frontend/registry.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/ui/window.h"
#include "shell/menus/app_menus.h"
#include "shell/windows/application_activity.h"

namespace app {

using frontend::WindowController;

namespace {

constexpr const char* kLibraryWindowTypes[] = {"MyLibrary", "ReferenceBrowser", "TopicBrowser"};

}  // namespace

std::vector<WindowController*> ProgramWorkspaceWindows::visibleWindows() {
  if (!frontend::isRegistered<shell::AppController>()) return {};
  const std::vector<WindowController*> registered =
      frontend::implementation<shell::AppController>().allWindowControllers();
  std::vector<WindowController*> ordered;
  const auto take = [&](WindowController* controller) {
    // The recent list may still name a window the registry let go.
    if (controller == nullptr || std::find(registered.begin(), registered.end(), controller) == registered.end())
      return;
    if (std::find(ordered.begin(), ordered.end(), controller) != ordered.end()) return;
    platform::ui::Window* window = controller->window();
    if (window != nullptr && window->isVisible()) ordered.push_back(controller);
  };
  shell::ApplicationWindowActivity activity;
  for (WindowController* controller : activity.recentWindowControllers()) take(controller);
  for (WindowController* controller : registered) take(controller);
  // My Library and the browsers are no registered windows, yet a workspace
  // keeps them.
  for (const char* type : kLibraryWindowTypes) {
    WindowController* library = libraryWindowController(type);
    platform::ui::Window* window = library != nullptr ? library->window() : nullptr;
    if (window != nullptr && window->isVisible()) ordered.push_back(library);
  }
  return ordered;
}

void hideLibraryWindows() {
  if (!frontend::isRegistered<searchui::SearchWindows>()) return;
  searchui::SearchWindows& search = frontend::implementation<searchui::SearchWindows>();
  // Kept for the run: the user's close only hides them.
  for (const char* type : kLibraryWindowTypes) {
    WindowController* library = search.libraryWindowController(type);
    platform::ui::Window* window = library != nullptr ? library->window() : nullptr;
    if (window != nullptr && window->isVisible()) window->performClose();
  }
}

// Close All hides My Library and the browsers too (through the shell's
// panels), so a loaded workspace shows only its own windows.
void ProgramWorkspaceWindows::clearInterface() { menus_.clearInterface(); }

void ProgramWorkspaceWindows::runCommand(const std::string& command) {
  if (frontend::isRegistered<shell::CommandExecutor>())
    frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
}

WindowController* ProgramWorkspaceWindows::keyWindowController() {
  return frontend::isRegistered<shell::AppController>()
             ? frontend::implementation<shell::AppController>().frontWindowController()
             : nullptr;
}

WindowController* ProgramWorkspaceWindows::libraryWindowController(const std::string& type) {
  return frontend::isRegistered<searchui::SearchWindows>()
             ? frontend::implementation<searchui::SearchWindows>().libraryWindowController(type)
             : nullptr;
}

}  // namespace app

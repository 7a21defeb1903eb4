// The program's windows as saved workspaces see them: the registered
// windows front to back (the application object's recent order, then the
// other visible ones, then My Library and the browsers), closing them all
// through the menus' "Close All Windows", commands through the executor,
// and the key window's controller.
#pragma once

#include <string>
#include <vector>

#include "shell/workspaces/workspace_controller.h"

namespace shell {
class AppMenus;
}

namespace app {

// Hides My Library and the browsers where they are shown.
void hideLibraryWindows();

class ProgramWorkspaceWindows final : public shell::WorkspaceWindows {
 public:
  explicit ProgramWorkspaceWindows(shell::AppMenus& menus) : menus_(menus) {}

  std::vector<frontend::WindowController*> visibleWindows() override;
  void clearInterface() override;
  void runCommand(const std::string& command) override;
  frontend::WindowController* keyWindowController() override;
  // My Library's or a browser's controller from the search windows.
  frontend::WindowController* libraryWindowController(const std::string& type) override;

 private:
  shell::AppMenus& menus_;
};

}  // namespace app

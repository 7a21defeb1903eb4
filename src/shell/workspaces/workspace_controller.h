// `VWorkspaceController`: named snapshots of the open windows. Saving asks
// every visible window, front to back, for its workspace entry and writes
// them to "<name>.qelmwk" in the Workspaces folder; loading closes the open
// windows and runs the entries' commands from the back to the front, handing
// each reopened window its entry. The Save and Load dialogs
// (application-modal, with their replace and delete confirmations), the
// recent list ("RecentWorkspaces", at most 10, newest first) behind File ▸
// Open Recent Workspace, and the default workspace ("DefaultWorkspace") that
// the start-up action "Load Workspace:" opens.
//
//   VWorkspaceController workspaces({toolkit, defaults, notifications, windows,
//                                    Folders::userData() / "Workspaces", &menus.model()});
//   workspaces.saveWorkspace("Romans study");
//   workspaces.loadWorkspace("Romans study");
//
// Every name that reaches a file (dialogs, recent entries, the default,
// callers) must pass isUsableWorkspaceName; others are refused with a log
// line. Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/window_controller.h"
#include "platform/ui/alert.h"
#include "platform/ui/table_view.h"
#include "shell/workspaces/workspace_file.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class MenuModel;
class ModalSession;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class Help;

// Posted with kWorkspaceControllerObject as object after every change of the
// saved workspaces.
inline constexpr const char* kWorkspaceDidUpdateNotification = "VWorkspaceDidUpdateNotification";
inline constexpr const char* kWorkspaceControllerObject = "VWorkspaceController";
inline constexpr const char* kRecentWorkspacesKey = "RecentWorkspaces";
inline constexpr const char* kDefaultWorkspaceKey = "DefaultWorkspace";

// The application's windows as workspaces see them; the program wires the
// window registry, the executor and the openers, tests hand in fakes.
class WorkspaceWindows {
 public:
  virtual ~WorkspaceWindows() = default;
  // The visible windows, the front one first.
  virtual std::vector<frontend::WindowController*> visibleWindows() = 0;
  // Closes every window ("Close All Windows").
  virtual void clearInterface() = 0;
  virtual void runCommand(const std::string& command) = 0;
  // The key window's controller: the one a command just opened; null for
  // none.
  virtual frontend::WindowController* keyWindowController() = 0;
  // My Library's or a browser's controller by its entry's type
  // ("MyLibrary", "TopicBrowser", "ReferenceBrowser"); null for none.
  virtual frontend::WindowController* libraryWindowController(const std::string& type) = 0;
};

struct WorkspaceServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  WorkspaceWindows& windows;
  std::filesystem::path folder;               // the Workspaces folder
  platform::ui::MenuModel* menus = nullptr;   // none: no recent menu
  Help* help = nullptr;                       // none: help is logged
  CreationTime creationTime{};                // none: the file system's
};

class VWorkspaceController final : private platform::ui::TableDataSource {
 public:
  static constexpr std::chrono::milliseconds kTurn{50};
  static constexpr std::size_t kMaxRecentWorkspaces = 10;

  // Lists the folder, reads the recent list and fills the recent menu.
  explicit VWorkspaceController(WorkspaceServices services);
  ~VWorkspaceController() override;
  VWorkspaceController(const VWorkspaceController&) = delete;
  VWorkspaceController& operator=(const VWorkspaceController&) = delete;

  // Saves the visible windows under the name. True when the save is over
  // (written, overwritten, or failed with its alert); false when the user
  // kept an existing workspace in the replace confirmation, or the name was
  // refused.
  bool saveWorkspace(const std::string& name);
  // Closes the open windows and restores the workspace; an unreadable file
  // shows its alert and changes nothing. False when nothing was restored.
  // The recent list is not changed.
  bool loadWorkspace(const std::string& name);
  // Removes the workspace's file (no confirmation); its recent entry and, if
  // it is the default, "DefaultWorkspace" go with it. A failure shows its
  // alert. False when nothing was deleted.
  bool deleteWorkspace(const std::string& name);

  // The saved workspaces, oldest file first.
  std::vector<std::string> availableWorkspaces() const { return available_; }
  // Lists the folder again and reloads both tables.
  void loadAvailableWorkspaces();
  // The workspace at the index of availableWorkspaces becomes the default;
  // negative: none. An index past the list is refused with a log line.
  void setDefaultWorkspace(int index);
  // Loads the default workspace when one is set.
  void openDefaultWorkspace();

  void showSaveDialog();
  void showLoadDialog();

  const std::vector<std::string>& recentWorkspaces() const { return recent_; }
  void addRecentWorkspace(const std::string& name);
  void removeRecentWorkspace(const std::string& name);
  void clearRecentWorkspaces();
  // Refills File ▸ Open Recent Workspace and stores the list.
  void updateRecentWorkspaceMenu();
  // Loads the workspace a recent item names; the list keeps its order.
  void openRecentWorkspace(const std::string& title);
  void fireWorkspacesChangedNotification();

  // What the menus send (WindowOpeners::workspaceAction).
  void workspaceAction(const std::string& action, const std::string& title);

  // The dialogs; null before their first showing.
  platform::ui::Window* saveWindow() const { return saveWindow_.get(); }
  platform::ui::Window* loadWindow() const { return loadWindow_.get(); }

 private:
  // TableDataSource: both tables list the available workspaces.
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

  void makeWindows();
  // Runs the dialog modally until it ends; answers how it ended.
  int runDialog(platform::ui::Window& window);
  void endDialog(bool accepted);
  WorkspaceEntries collectWindows();
  // Writes the entries and does what follows a save, success or not.
  void writeWorkspace(const std::filesystem::path& file, const std::string& name, const WorkspaceEntries& entries);
  void failure(const char* identifier, const char* message, const char* information);
  // Beeps, then runs the alert (over `parent`; null: on its own); true when
  // its first button was chosen.
  bool alertAfterBeep(const platform::ui::Alert& alert, platform::ui::Window* parent);
  void saveNameChanged();
  void workspaceSaveAccept();
  void workspaceLoadAccept();
  void workspaceDelete();
  void loadSelectionChanged();
  void helpAnchor(const char* anchor);

  WorkspaceServices services_;
  std::vector<std::string> available_;
  std::vector<std::string> recent_;
  std::unique_ptr<platform::ui::Window> saveWindow_;
  std::unique_ptr<platform::ui::Window> loadWindow_;
  platform::ui::ModalSession* session_ = nullptr;
  // The Load dialog's choice, loaded once the dialog is gone.
  std::optional<std::string> pendingLoad_;
};

}  // namespace shell

/*
 * Saves the visible windows as a named workspace file, restores them from one, and runs the two
 * modal dialogs, the recent menu and the default workspace around that. `available_` mirrors the
 * folder and feeds both tables, so whatever changes a file reloads it before posting the
 * notification. `recent_` is mirrored to the menu and the defaults by updateRecentWorkspaceMenu.
 * `session_` is set only while a dialog runs: the button handlers end the dialog through it, and
 * it keeps a second dialog from opening. The Load dialog only records a choice; the loading
 * happens after its window is hidden.
 */
#include "shell/workspaces/workspace_controller.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/log/log.h"
#include "frontend/shell.h"
#include "platform/file_facts.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "shell/menus/main_menu_model.h"
#include "shell/util/user_file.h"

namespace shell {

using platform::ui::Layout;
using platform::ui::ModalSession;
using platform::ui::Window;

namespace {

// No workspace file of ours comes near this; a bigger one is not read.
constexpr std::uintmax_t kMaxWorkspaceFileBytes = 16u << 20;
// Both tables have this single column, which is why objectValue can ignore the column it is asked
// for.
constexpr const char* kNameColumn = "name";

void logLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kWorkspaceFacility, text);
}

// Only logs and then returns, so the caller has to leave the method itself.
void assertionFailed(const char* condition) {
  if (LogLevelEnabled(kLogError))
    VLogMessage(kLogError, "Assertion", std::string("Invalid parameter not satisfying: ") + condition);
}

// Blanks inside the text stay: for " a b " the first kept index is 1 and the last 3, giving the
// three characters "a b". Text of blanks alone gives an empty string, and past that test the
// second search must find something.
std::string trimmed(const std::string& text) {
  constexpr const char* kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// What the Save dialog's own rule lets through: a name, without ":" or "/".
bool isSaveableText(const std::string& text) {
  // Judged on the trimmed text because workspaceSaveAccept trims too: " Romans " passes, while "
  // " and "a/b" do not.
  const std::string name = trimmed(text);
  return !name.empty() && name.find_first_of(":/") == std::string::npos;
}

// Answers nothing for a missing file, a directory, an oversized file or a failed read;
// loadWorkspace treats them all alike. The size is tested before anything is read into memory.
std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxWorkspaceFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // The input stream is tested, not `text`: inserting an empty buffer sets the fail bit on `text`,
  // yet an empty file is a good read and comes back as an empty string.
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Puts an expanding empty label after the first button, which pushes the others to the far end:
// Help, Cancel, Save becomes Help, spacer, Cancel, Save. `buttons` must hold at least one entry.
// The spacer's identifier is built before `identifier` is moved into the row.
Layout buttonRow(std::string identifier, std::vector<Layout> buttons) {
  buttons.insert(buttons.begin() + 1, Layout::label(identifier + "Spacer", ""));
  buttons[1].expands = true;
  Layout row = Layout::box(std::move(identifier), false, std::move(buttons));
  row.padding = 0;
  return row;
}

}  // namespace

VWorkspaceController::VWorkspaceController(WorkspaceServices services) : services_(std::move(services)) {
  // Must be settled before the first listing, which passes it on to listWorkspaces.
  if (!services_.creationTime) services_.creationTime = platform::FileFacts::creationTime;
  loadAvailableWorkspaces();
  // The stored list may hold anything, so entries that are not strings, unusable names, repeats
  // and whatever exceeds the maximum are dropped while the order is kept. For example "A", 7, "A",
  // "B" becomes "A", "B".
  for (const platform::PropertyValue& value : services_.defaults.arrayValue(kRecentWorkspacesKey)) {
    const std::string* name = value.get<std::string>();
    if (name == nullptr || !isUsableWorkspaceName(*name)) continue;
    if (std::find(recent_.begin(), recent_.end(), *name) != recent_.end()) continue;
    if (recent_.size() < kMaxRecentWorkspaces) recent_.push_back(*name);
  }
  // Also writes the filtered list back to the defaults.
  updateRecentWorkspaceMenu();
}

// The windows are members and are destroyed after this body, so the close handler and the data
// source, which point back to this object, are detached first. Either window may be null if no
// dialog was ever shown.
VWorkspaceController::~VWorkspaceController() {
  for (Window* window : {saveWindow_.get(), loadWindow_.get()}) {
    if (window == nullptr) continue;
    window->shouldClose = nullptr;
    const char* table = window == saveWindow_.get() ? "workspaceSaveTableView" : "workspaceLoadTableView";
    if (platform::ui::Control* control = window->control(table); control && control->tableView())
      control->tableView()->setDataSource(nullptr);
  }
}

// ---- Saving

WorkspaceEntries VWorkspaceController::collectWindows() {
  // Keeps the order of visibleWindows. A window that gives no properties is logged and left out,
  // so it does not stop the others from being saved.
  WorkspaceEntries entries;
  for (frontend::WindowController* controller : services_.windows.visibleWindows()) {
    if (controller == nullptr) continue;
    frontend::WorkspaceProperties entry = controller->getWorkspaceProperties();
    if (entry.empty()) {
      Window* window = controller->window();
      logLine(kLogError, "Workspaces could not find controller for window: " +
                             (window != nullptr ? window->title() : std::string()));
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool VWorkspaceController::saveWorkspace(const std::string& name) {
  const std::optional<std::filesystem::path> file = workspaceFile(services_.folder, name);
  if (!file) {
    services_.toolkit.beep();
    return false;
  }
  // Taken before the replace alert comes up, so the snapshot shows the windows as they were when
  // the save was asked for.
  const WorkspaceEntries entries = collectWindows();
  std::error_code error;
  if (std::filesystem::exists(*file, error)) {
    // The alert belongs over the Save dialog only while that is showing; a direct call may find
    // the window hidden or not yet made.
    Window* parent = saveWindow_ && saveWindow_->isVisible() ? saveWindow_.get() : nullptr;
    if (!alertAfterBeep({"workspaceReplaceAlert", platform::ui::Alert::Style::kCritical,
                         "The workspace " + name + " already exists. Do you wish to replace it?",
                         "The existing workspace will be overwritten.",
                         {{"Overwrite", "workspaceOverwriteButton"}, {"Cancel", "workspaceReplaceCancelButton"}}},
                        parent))
      return false;
  }
  // The outcome of the write is not passed on: writeWorkspace shows its own alert, and true here
  // lets the Save dialog close.
  writeWorkspace(*file, name, entries);
  return true;
}

void VWorkspaceController::writeWorkspace(const std::filesystem::path& file, const std::string& name,
                                          const WorkspaceEntries& entries) {
  // Only a successful write enters the recent list. The reload and the notification follow either
  // way, in that order, so that observers asking for availableWorkspaces get the fresh list.
  if (writeUserFile(file, workspaceFileText(entries), kWorkspaceFacility)) {
    addRecentWorkspace(name);
  } else {
    failure("workspaceSaveFailedAlert", "An error occurred while saving the workspace file.",
            "The file was not saved.");
  }
  loadAvailableWorkspaces();
  fireWorkspacesChangedNotification();
}

// The button's identifier is derived from the alert's: "workspaceSaveFailedAlert" gets
// "workspaceSaveFailedAlertOK". With a single button there is no answer to look at.
void VWorkspaceController::failure(const char* identifier, const char* message, const char* information) {
  alertAfterBeep({identifier, platform::ui::Alert::Style::kWarning, message, information,
                  {{"OK", std::string(identifier) + "OK"}}},
                 nullptr);
}

// Any answer but the first button counts as no, so callers must list the action to be confirmed
// first and Cancel after it.
bool VWorkspaceController::alertAfterBeep(const platform::ui::Alert& alert, Window* parent) {
  services_.toolkit.beep();
  return services_.toolkit.runAlert(alert, parent) == platform::ui::kAlertFirstButton;
}

// ---- Loading

bool VWorkspaceController::loadWorkspace(const std::string& name) {
  const std::optional<std::filesystem::path> file = workspaceFile(services_.folder, name);
  if (!file) return false;
  std::optional<WorkspaceEntries> entries;
  // Reading and parsing both finish before any window is closed; that is what lets a bad file
  // leave the interface untouched.
  if (const std::optional<std::string> text = readSmallFile(*file)) entries = readWorkspaceText(*text);
  // Tests whether there was a result, not whether it has entries: a readable workspace without
  // entries goes on, closes the windows and counts as loaded.
  if (!entries) {
    failure("workspaceLoadFailedAlert", "An error occurred while loading the workspace file.",
            "The file is unreadable.");
    return false;
  }
  services_.windows.clearInterface();
  for (const RestoreStep& step : restoreSteps(*entries)) {
    services_.windows.runCommand(step.command);
    // These three types are looked up by name after their command; for the others the key window
    // is taken to be the one just opened. A step that yields no controller is passed over and the
    // rest continue.
    const bool library = step.type == "MyLibrary" || step.type == "TopicBrowser" || step.type == "ReferenceBrowser";
    frontend::WindowController* opened = library ? services_.windows.libraryWindowController(step.type)
                                                 : services_.windows.keyWindowController();
    if (opened != nullptr) opened->setWorkspaceProperties(step.properties);
  }
  return true;
}

void VWorkspaceController::openDefaultWorkspace() {
  // A missing value, or one that is not a string, does nothing. A name whose file has gone still
  // reaches loadWorkspace and shows its alert.
  const std::optional<platform::PropertyValue> value = services_.defaults.value(kDefaultWorkspaceKey);
  const std::string* name = value ? value->get<std::string>() : nullptr;
  if (name != nullptr) loadWorkspace(*name);
}

void VWorkspaceController::setDefaultWorkspace(int index) {
  // The size is cast to int so that a negative index compares as negative instead of as a huge
  // unsigned number. With three workspaces, 3 is refused, 2 stores the third name and -1 removes
  // the default. The name is stored, not the index, so later reordering does not change the
  // default.
  if (index >= static_cast<int>(available_.size())) {
    assertionFailed("index < (int)[availableWorkspaces count]");
    return;
  }
  if (index < 0) services_.defaults.remove(kDefaultWorkspaceKey);
  else services_.defaults.set(kDefaultWorkspaceKey, available_[static_cast<std::size_t>(index)]);
}

// ---- Deleting

bool VWorkspaceController::deleteWorkspace(const std::string& name) {
  const std::optional<std::filesystem::path> file = workspaceFile(services_.folder, name);
  if (!file) return false;
  std::error_code error;
  // Removing a file that does not exist returns false without setting an error, hence the separate
  // "no such file" text below.
  const bool removed = std::filesystem::remove(*file, error);
  if (removed) {
    // The recent entry and the default are dropped only once the file is really gone; after a
    // failure both still refer to it.
    removeRecentWorkspace(name);
    if (services_.defaults.textValue(kDefaultWorkspaceKey) == name) services_.defaults.remove(kDefaultWorkspaceKey);
  } else {
    logLine(kLogError, "Could not delete the workspace \"" + name + "\": " +
                           (error ? error.message() : std::string("no such file")));
    failure("workspaceDeleteFailedAlert", "An error occurred while deleting the workspace file.",
            "The file was not deleted.");
  }
  loadAvailableWorkspaces();
  fireWorkspacesChangedNotification();
  return removed;
}

// ---- The list and the recent menu

void VWorkspaceController::loadAvailableWorkspaces() {
  // The list must be replaced before the tables reload, since they read their rows from it. Before
  // the first dialog, as in the constructor, both windows are null and only the list changes.
  available_ = listWorkspaces(services_.folder, services_.creationTime);
  for (Window* window : {saveWindow_.get(), loadWindow_.get()}) {
    if (window == nullptr) continue;
    const char* table = window == saveWindow_.get() ? "workspaceSaveTableView" : "workspaceLoadTableView";
    window->control(table)->tableView()->reloadData();
  }
}

void VWorkspaceController::addRecentWorkspace(const std::string& name) {
  if (!isUsableWorkspaceName(name)) {
    workspaceFile(services_.folder, name);  // logs the refusal
    return;
  }
  // Erasing first moves a known name to the front instead of repeating it: adding "C" to "A", "B",
  // "C" gives "C", "A", "B". With ten other names already listed, the resize drops the oldest.
  std::erase(recent_, name);
  recent_.insert(recent_.begin(), name);
  if (recent_.size() > kMaxRecentWorkspaces) recent_.resize(kMaxRecentWorkspaces);
  updateRecentWorkspaceMenu();
}

void VWorkspaceController::removeRecentWorkspace(const std::string& name) {
  std::erase(recent_, name);
  updateRecentWorkspaceMenu();
}

void VWorkspaceController::clearRecentWorkspaces() {
  recent_.clear();
  updateRecentWorkspaceMenu();
}

// Must follow each change of `recent_`, or the menu and the stored list fall behind. The list is
// stored even when there is no menu to fill.
void VWorkspaceController::updateRecentWorkspaceMenu() {
  if (services_.menus != nullptr) {
    if (platform::ui::Menu* menu = services_.menus->menuAt(menu_paths::kRecentWorkspaces)) {
      menu->entries.clear();
      for (std::size_t i = 0; i < recent_.size(); ++i) {
        // The title is the bare workspace name, because openRecentWorkspace takes the title it is
        // given as the name to load.
        menu->entries.push_back(platform::ui::MenuEntry::item("RecentWorkspace" + std::to_string(i), recent_[i],
                                                              "openRecentWorkspace:", {}, 0, static_cast<int>(i)));
      }
      if (!recent_.empty()) menu->entries.push_back(platform::ui::MenuEntry::separatorEntry());
      // Without an action the item shows disabled.
      menu->entries.push_back(platform::ui::MenuEntry::item(
          "ClearRecent", "Clear Menu", recent_.empty() ? std::string() : std::string("clearAllRecentWorkspaces:"),
          {}, 0));
      services_.menus->changed();
    }
  }
  platform::PropertyArray stored(recent_.begin(), recent_.end());
  services_.defaults.set(kRecentWorkspacesKey, std::move(stored));
}

void VWorkspaceController::openRecentWorkspace(const std::string& title) { loadWorkspace(title); }

void VWorkspaceController::fireWorkspacesChangedNotification() {
  services_.notifications.post({.name = kWorkspaceDidUpdateNotification, .object = kWorkspaceControllerObject});
}

// `title` matters only for "openRecentWorkspace"; an action not listed here is ignored.
void VWorkspaceController::workspaceAction(const std::string& action, const std::string& title) {
  if (action == "showSaveDialog") showSaveDialog();
  else if (action == "showLoadDialog") showLoadDialog();
  else if (action == "clearRecentWorkspaces") clearRecentWorkspaces();
  else if (action == "openRecentWorkspace") openRecentWorkspace(title);
}

// ---- The dialogs

int VWorkspaceController::numberOfRows() { return static_cast<int>(available_.size()); }

platform::ui::TableCell VWorkspaceController::objectValue(const std::string&, int row) {
  // A row outside the list gets an empty cell. The negative test comes first because the cast
  // would turn -1 into a huge number.
  if (row < 0 || static_cast<std::size_t>(row) >= available_.size()) return {};
  return {available_[static_cast<std::size_t>(row)]};
}

// Builds both dialogs once, at the first showing of either, and keeps them. Text, selection and
// button states therefore survive from one showing to the next, and the show methods have to reset
// them.
void VWorkspaceController::makeWindows() {
  // Stands for both windows, since they are made in the same pass.
  if (saveWindow_) return;
  const std::vector<platform::ui::TableColumn> columns = {{kNameColumn, "Workspace"}};

  saveWindow_ = services_.toolkit.makeWindow({"workspaceSaveWindow", "Save Workspace", {0, 0, 360, 320}});
  Layout save = Layout::box(
      "workspaceSaveContent", true,
      {Layout::label("workspaceSaveLabel", "Save the open windows as the workspace:"),
       Layout::table("workspaceSaveTableView", columns), Layout::textField("workspaceSaveNameTextField"),
       buttonRow("workspaceSaveButtons", {Layout::button("workspaceSaveHelpButton", "Help"),
                                          Layout::button("workspaceSaveCancelButton", "Cancel"),
                                          Layout::button("workspaceSaveButton", "Save")})});
  // Child 1 is the table, which takes the spare height; inserting a child before it means changing
  // this index.
  save.children[1].expands = true;
  save.padding = 12;
  saveWindow_->setContent(save);
  // Controls are found by the identifiers in the layout, so the content has to be set before this
  // lookup.
  platform::ui::TableView& saveTable = *saveWindow_->control("workspaceSaveTableView")->tableView();
  saveTable.setDataSource(this);
  saveTable.onSelectionChanged = [this] {
    const int row = saveWindow_->control("workspaceSaveTableView")->tableView()->selectedRow();
    // Clearing the selection also leads here, with row -1; the name field then keeps its text.
    if (row < 0 || static_cast<std::size_t>(row) >= available_.size()) return;
    saveWindow_->control("workspaceSaveNameTextField")->setText(available_[static_cast<std::size_t>(row)]);
    saveNameChanged();
  };
  saveTable.onDoubleAction = [this](int) { workspaceSaveAccept(); };
  platform::ui::Control* name = saveWindow_->control("workspaceSaveNameTextField");
  name->onTextChanged = [this] { saveNameChanged(); };
  // Return and Escape act like Save and Cancel; the answer is true only for the commands handled
  // here.
  name->onCommand = [this](std::string_view command) {
    if (command == "insertNewline") workspaceSaveAccept();
    else if (command == "cancelOperation") endDialog(false);
    else return false;
    return true;
  };
  saveWindow_->control("workspaceSaveButton")->onClick = [this] { workspaceSaveAccept(); };
  saveWindow_->control("workspaceSaveCancelButton")->onClick = [this] { endDialog(false); };
  saveWindow_->control("workspaceSaveHelpButton")->onClick = [this] { helpAnchor("SaveWorkspace"); };
  // Closing the window counts as Cancel. The answer is false because runDialog hides the window,
  // which must stay alive for the next showing.
  saveWindow_->shouldClose = [this] {
    endDialog(false);
    return false;
  };

  loadWindow_ = services_.toolkit.makeWindow({"workspaceLoadWindow", "Load Workspace", {0, 0, 360, 300}});
  Layout load = Layout::box(
      "workspaceLoadContent", true,
      {Layout::label("workspaceLoadLabel", "Workspaces:"), Layout::table("workspaceLoadTableView", columns),
       buttonRow("workspaceLoadButtons", {Layout::button("workspaceLoadHelpButton", "Help"),
                                          Layout::button("workspaceDeleteButton", "Delete"),
                                          Layout::button("workspaceLoadCancelButton", "Cancel"),
                                          Layout::button("workspaceLoadButton", "Load")})});
  load.children[1].expands = true;
  load.padding = 12;
  loadWindow_->setContent(load);
  platform::ui::TableView& loadTable = *loadWindow_->control("workspaceLoadTableView")->tableView();
  loadTable.setDataSource(this);
  loadTable.onSelectionChanged = [this] { loadSelectionChanged(); };
  loadTable.onDoubleAction = [this](int) { workspaceLoadAccept(); };
  loadWindow_->control("workspaceLoadButton")->onClick = [this] { workspaceLoadAccept(); };
  loadWindow_->control("workspaceDeleteButton")->onClick = [this] { workspaceDelete(); };
  loadWindow_->control("workspaceLoadCancelButton")->onClick = [this] { endDialog(false); };
  loadWindow_->control("workspaceLoadHelpButton")->onClick = [this] { helpAnchor("LoadWorkspace"); };
  loadWindow_->shouldClose = [this] {
    endDialog(false);
    return false;
  };
}

// Centres the window on the first screen's work area: a 360 by 320 window in an area of 1920 by
// 1040 at 0, 0 lands at 780, 360.
int VWorkspaceController::runDialog(Window& window) {
  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (!screens.empty()) {
    const platform::ViewRect area = screens.front().workArea;
    const platform::ViewRect frame = window.frame();
    window.setFrame({area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2,
                     frame.width, frame.height});
  }
  std::unique_ptr<ModalSession> session = services_.toolkit.beginModalSession(window);
  // Lets the handlers that run inside the loop below reach the session through endDialog. They
  // only mark its end; the loop notices at the next runOnce, with the event loop running for kTurn
  // in between.
  session_ = session.get();
  int response = ModalSession::kContinues;
  while ((response = session->runOnce()) == ModalSession::kContinues) services_.toolkit.loop().runFor(kTurn);
  session->end();
  // Cleared before the session is destroyed on return, so no handler can reach a dead one.
  session_ = nullptr;
  window.hide();
  return response;
}

// Does nothing when no dialog is running. Hiding the window is left to runDialog, once its loop
// has ended.
void VWorkspaceController::endDialog(bool accepted) {
  if (session_ == nullptr) return;
  if (accepted) session_->stop();
  else session_->abort();
}

void VWorkspaceController::showSaveDialog() {
  if (session_ != nullptr) return;
  makeWindows();
  loadAvailableWorkspaces();
  platform::ui::TableView& table = *saveWindow_->control("workspaceSaveTableView")->tableView();
  saveWindow_->control("workspaceSaveNameTextField")->setText({});
  // Deselecting first makes the selection below a real change even if that row was chosen last
  // time, so the name field is filled again.
  table.selectRow(-1);
  saveWindow_->control("workspaceSaveButton")->setEnabled(false);
  // The newest workspace, its name ready to save over.
  if (!available_.empty()) table.selectRow(static_cast<int>(available_.size()) - 1);
  // Settles the Save button for an empty list too, where no row is selected and the field stays
  // blank.
  saveNameChanged();
  saveWindow_->control("workspaceSaveNameTextField")->grabFocus();
  runDialog(*saveWindow_);
}

// Keeps the button's state in step with the field; workspaceSaveAccept relies on that state
// instead of testing the text again.
void VWorkspaceController::saveNameChanged() {
  if (!saveWindow_) return;
  saveWindow_->control("workspaceSaveButton")
      ->setEnabled(isSaveableText(saveWindow_->control("workspaceSaveNameTextField")->text()));
}

void VWorkspaceController::workspaceSaveAccept() {
  // Return and a double click arrive without going through the button, so its state is checked
  // here.
  if (session_ == nullptr || !saveWindow_->control("workspaceSaveButton")->isEnabled()) return;
  std::string name = trimmed(saveWindow_->control("workspaceSaveNameTextField")->text());
  // Someone may type the extension as well: "Romans study.qelmwk" becomes "Romans study", so it is
  // not added twice. Trimming comes first, as a trailing blank would hide the extension.
  if (name.ends_with(kWorkspaceExtension)) name.resize(name.size() - kWorkspaceExtension.size());
  // When the name is refused or the replacement declined, the dialog stays open for another name.
  if (saveWorkspace(name)) endDialog(true);
}

void VWorkspaceController::showLoadDialog() {
  if (session_ != nullptr) return;
  makeWindows();
  loadAvailableWorkspaces();
  loadWindow_->control("workspaceLoadTableView")->tableView()->selectRow(-1);
  loadSelectionChanged();
  // Whether to load is decided by this value and not by the dialog's response, so a leftover
  // choice must not survive into a new showing.
  pendingLoad_.reset();
  runDialog(*loadWindow_);
  if (!pendingLoad_) return;
  const std::string name = *std::exchange(pendingLoad_, std::nullopt);
  // Only a workspace that really loaded moves to the front of the recent list.
  if (loadWorkspace(name)) addRecentWorkspace(name);
}

// Load and Delete need a valid row. Called directly as well as from the table's handler, so the
// buttons are right after the code itself clears the selection.
void VWorkspaceController::loadSelectionChanged() {
  const int row = loadWindow_->control("workspaceLoadTableView")->tableView()->selectedRow();
  const bool chosen = row >= 0 && static_cast<std::size_t>(row) < available_.size();
  loadWindow_->control("workspaceLoadButton")->setEnabled(chosen);
  loadWindow_->control("workspaceDeleteButton")->setEnabled(chosen);
}

void VWorkspaceController::workspaceLoadAccept() {
  if (session_ == nullptr) return;
  const int row = loadWindow_->control("workspaceLoadTableView")->tableView()->selectedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= available_.size()) return;
  // Keeps the name, not the row, so the choice does not depend on the list staying the same until
  // the dialog has gone.
  pendingLoad_ = available_[static_cast<std::size_t>(row)];
  endDialog(true);
}

void VWorkspaceController::workspaceDelete() {
  const int row = loadWindow_->control("workspaceLoadTableView")->tableView()->selectedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= available_.size()) return;
  // A copy is needed: deleteWorkspace takes a reference and replaces `available_` while it works,
  // which would leave a reference into the list dangling.
  const std::string name = available_[static_cast<std::size_t>(row)];
  if (!alertAfterBeep({"workspaceDeleteAlert", platform::ui::Alert::Style::kCritical,
                       "Are you sure you want to delete the workspace named " + name + "?",
                       "This cannot be undone.",
                       {{"Delete", "workspaceDeleteConfirmButton"}, {"Cancel", "workspaceDeleteCancelButton"}}},
                      loadWindow_.get()))
    return;
  deleteWorkspace(name);
  // Rows have moved: nothing stays chosen by accident.
  loadWindow_->control("workspaceLoadTableView")->tableView()->selectRow(-1);
  loadSelectionChanged();
}

// Without a help object the request is only logged, so the Help buttons still work as plain
// no-ops.
void VWorkspaceController::helpAnchor(const char* anchor) {
  if (services_.help != nullptr) services_.help->openHelpAnchor(anchor);
  else logLine(kLogWarning, std::string("No help for \"") + anchor + "\"");
}

}  // namespace shell

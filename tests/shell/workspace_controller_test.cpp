// Saved workspaces over the fake toolkit and a temporary user folder, with
// fake windows that record the commands they are reopened with and the
// entries they are handed: the order of saving and restoring, the dialogs
// and their confirmations, the recent list and its menu, the default
// workspace, the listing, and names, commands and frames a workspace may
// not use.
#include "shell/workspaces/workspace_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "platform/user_defaults.h"
#include "shell/menus/main_menu_model.h"
#include "support/captured_log.h"
#include "support/log_lines.h"
#include "support/temp_home.h"
#include "shell/workspace_fakes.h"

namespace {

using namespace std::chrono_literals;
using frontend::WorkspaceProperties;
using platform::ui::FakeToolkit;
using platform::ui::FakeWindow;
using vestamar::test::FakeWorkspaceWindow;
using vestamar::test::FakeWorkspaceWindows;
using vestamar::test::entryText;

// A complete entry of a resource window. All values are strings, the frame's numbers too, and each
// one is acceptable on restoring, so the entry comes back unchanged and tests need to vary only
// the command.
WorkspaceProperties resourceEntry(const std::string& command) {
  return {{"Type", "resource"}, {"LinkCommand", command}, {"OriginX", "10"}, {"OriginY", "20"},
          {"Width", "400"},     {"Height", "300"},        {"LinkSetKey", "A"}};
}

// Fixture that runs a real VWorkspaceController over fakes. Files and defaults lie under home_,
// windows_ records in events what the controller does to windows, and toolkit_ records alerts,
// beeps and modal runs in its trace. Tests check those records and the files on disk. Both records
// keep growing until cleared, so a test that compares them exactly clears them first or counts
// from its start.
class WorkspaceControllerTest : public ::testing::Test {
 protected:
  WorkspaceControllerTest() {
    toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    shell::buildMainMenuModel(menus_, {});
    // Delivery on the posting thread means that updates_count_ is already right when the
    // controller call that posted returns.
    updates_ = notifications_.addObserver(shell::kWorkspaceDidUpdateNotification, shell::kWorkspaceControllerObject,
                                          platform::NotificationDelivery::PostingThread,
                                          [this](const platform::Notification&) { ++updates_count_; });
  }

  std::filesystem::path folder() const { return home_.root() / "Workspaces"; }
  // Built on first use, so a test can put files and defaults in place beforehand. After
  // controller_.reset() the next call builds a new controller over the same folder and defaults,
  // which stands for a restart.
  shell::VWorkspaceController& controller() {
    if (!controller_) {
      // In the date callback, emplace leaves an existing date alone, so a file keeps its place in
      // the listing even when it is saved over. An unknown file gets the current size of times_:
      // the first seen gets 0, the next 1, and so on.
      controller_ = std::make_unique<shell::VWorkspaceController>(shell::WorkspaceServices{
          toolkit_, defaults_, notifications_, windows_, folder(), &menus_, nullptr,
          [this](const std::filesystem::path& file) -> std::optional<std::int64_t> {
            // Files get their dates in the order they are first seen, unless
            // a test gave one.
            return times_.emplace(file.filename().string(), static_cast<std::int64_t>(times_.size())).first->second;
          }});
    }
    return *controller_;
  }
  // Writes straight to disk, past the controller, so no update notification is posted and
  // updates_count_ stays as it is. A time given here takes the place of the first-seen date.
  void writeFile(const std::string& file, const std::string& text, std::optional<std::int64_t> time = {}) {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / file) << text;
    if (time) times_[file] = *time;
  }
  static std::string fileOf(const shell::WorkspaceEntries& entries) { return shell::workspaceFileText(entries); }
  shell::WorkspaceEntries readBack(const std::string& name) {
    std::ifstream in(folder() / (name + ".qelmwk"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or damaged file yields one marker entry rather than an empty list, because an
    // empty list is what a valid workspace without windows gives.
    return shell::readWorkspaceText(text).value_or(shell::WorkspaceEntries{{{"unreadable", "yes"}}});
  }

  // Runs a dialog with the user's steps done inside its modal run; the steps
  // must end it.
  void inSaveDialog(std::function<void()> steps) {
    // The steps are scheduled first because showSaveDialog does not return until its modal run has
    // ended. For the same reason they may capture the caller's locals by reference.
    toolkit_.fakeLoop().after(120ms, std::move(steps));
    controller().showSaveDialog();
  }
  void inLoadDialog(std::function<void()> steps) {
    toolkit_.fakeLoop().after(120ms, std::move(steps));
    controller().showLoadDialog();
  }
  FakeWindow& saveWindow() { return toolkit_.window("workspaceSaveWindow"); }
  FakeWindow& loadWindow() { return toolkit_.window("workspaceLoadWindow"); }
  platform::ui::FakeControl& saveControl(const char* id) { return saveWindow().fakeControl(id); }
  platform::ui::FakeControl& loadControl(const char* id) { return loadWindow().fakeControl(id); }
  platform::ui::FakeTableView& loadTable() { return *loadControl("workspaceLoadTableView").fakeTable(); }
  platform::ui::FakeTableView& saveTable() { return *saveControl("workspaceSaveTableView").fakeTable(); }

  // Lines of the toolkit's trace that start with the prefix, in the order they happened and since
  // the last clearTrace.
  std::vector<std::string> traced(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : toolkit_.trace())
      if (line.starts_with(prefix)) out.push_back(line);
    return out;
  }
  // The recent menu as text: a separator becomes "-", and an entry without an action is marked as
  // disabled. With no recent workspaces only "Clear Menu (disabled)" is left.
  std::vector<std::string> recentMenu() {
    std::vector<std::string> out;
    for (const platform::ui::MenuEntry& entry : menus_.menuAt(shell::menu_paths::kRecentWorkspaces)->entries)
      out.push_back(entry.separator ? "-" : entry.title + (entry.action.empty() ? " (disabled)" : ""));
    return out;
  }
  // The list as it lies in the defaults, not as the controller holds it. A value that is not a
  // string shows as "?", so it cannot go unnoticed in a comparison.
  std::vector<std::string> storedRecent() const {
    std::vector<std::string> out;
    for (const platform::PropertyValue& value : defaults_.arrayValue(shell::kRecentWorkspacesKey))
      out.push_back(value.get<std::string>() != nullptr ? *value.get<std::string>() : "?");
    return out;
  }

  // The order of the members matters: defaults_ needs home_, and windows_ needs toolkit_.
  // controller_ is last and so destroyed first, while menus_, to which it has a pointer, and
  // times_, which its date callback uses, still exist.
  vestamar::test::TempHome home_;
  FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  platform::ui::MenuModel menus_;
  FakeWorkspaceWindows windows_{toolkit_};
  std::map<std::string, std::int64_t> times_;
  platform::NotificationToken updates_;
  int updates_count_ = 0;
  std::unique_ptr<shell::VWorkspaceController> controller_;
};

TEST_F(WorkspaceControllerTest, WindowsSavedFrontToBackRestoreBackToFront) {
  // A is the front window and C the rearmost. The file keeps that order, so saved[0] is A and
  // saved[2] is C.
  windows_.openFrontToBack({{"A", resourceEntry("jump|res=A")},
                            {"B", {{"Type", "report"}, {"LinkCommand", "report|name=B"}}},
                            {"C", {{"Type", "MyLibrary"}, {"LinkCommand", "dialog-bar|name=GoToResource"}}}});
  ASSERT_TRUE(controller().saveWorkspace("three"));
  const shell::WorkspaceEntries saved = readBack("three");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].at("LinkCommand"), "jump|res=A");
  EXPECT_EQ(saved[2].at("LinkCommand"), "dialog-bar|name=GoToResource");
  EXPECT_EQ(controller().availableWorkspaces(), std::vector<std::string>{"three"});
  // One save, one notification.
  EXPECT_EQ(updates_count_, 1);

  // A window that is not part of the snapshot, so that loading has something to close.
  windows_.open("Other", resourceEntry("jump|res=Other"));
  windows_.events.clear();
  ASSERT_TRUE(controller().loadWorkspace("three"));
  // Restoring goes through the file from its end, C, B, A, since each newly opened window lands in
  // front and A has to be the last. Each entry is handed to its window only after the command has
  // opened it. The MyLibrary entry has one more step between the two.
  EXPECT_EQ(windows_.events,
            (std::vector<std::string>{"close all", "run dialog-bar|name=GoToResource", "library MyLibrary",
                                      "set dialog-bar|name=GoToResource: LinkCommand=dialog-bar|name=GoToResource "
                                      "Type=MyLibrary",
                                      "run report|name=B", "set report|name=B: LinkCommand=report|name=B Type=report",
                                      "run jump|res=A",
                                      "set jump|res=A: " + entryText(resourceEntry("jump|res=A"))}));
  EXPECT_EQ(windows_.names().front(), "jump|res=A") << "the front window of the snapshot is in front again";
  EXPECT_EQ(controller().recentWorkspaces(), std::vector<std::string>{"three"}) << "loading leaves the list";
}

TEST_F(WorkspaceControllerTest, TheSaveDialogsNameRules) {
  windows_.open("A", resourceEntry("jump|res=A"));
  // Column enabled is the state of the Save button after typing. The name is trimmed and loses a
  // typed extension before it is used: " work.qelmwk " is saved as work, not as
  // work.qelmwk.qelmwk.
  struct Case {
    const char* typed;
    bool enabled;
    const char* saved;  // the file written; null: none, the dialog stays
  };
  const Case cases[] = {
      {"my:space", false, nullptr}, {"a/b", false, nullptr},          {"  \n", false, nullptr},
      {" work.qelmwk ", true, "work"}, {"Romans study", true, "Romans study"},
      {"..", true, nullptr},  // the dialog's rule lets it through; the name rule does not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    bool stayed = false;
    inSaveDialog([&] {
      // The dialog opens with the newest workspace's name in the field, which would be there from
      // the fourth case on.
      saveControl("workspaceSaveNameTextField").setText({});
      saveControl("workspaceSaveNameTextField").type(c.typed);
      EXPECT_EQ(saveControl("workspaceSaveButton").isEnabled(), c.enabled);
      // Without this the modal stop of an earlier case would be found below and stayed would be
      // wrong.
      toolkit_.clearTrace();
      // Return is used instead of a click, so the check also covers the key: it must not save
      // while the button is disabled.
      saveControl("workspaceSaveNameTextField").command("insertNewline");
      stayed = traced("workspaceSaveWindow modal stop").empty();
      // A refused name leaves the modal run going; Cancel ends it so that showSaveDialog can
      // return.
      if (stayed) saveControl("workspaceSaveCancelButton").click({1, 1});
    });
    EXPECT_EQ(stayed, c.saved == nullptr);
    if (c.saved != nullptr) {
      EXPECT_TRUE(std::filesystem::exists(folder() / (std::string(c.saved) + ".qelmwk")));
      EXPECT_EQ(controller().recentWorkspaces().front(), c.saved);
    }
  }
  // The listing goes by date, not by name. work was seen first and has the lower date, so it
  // precedes Romans study.
  EXPECT_EQ(controller().availableWorkspaces(), (std::vector<std::string>{"work", "Romans study"}));
  // The place where a file would land if ".." were taken as a step up from the workspace folder.
  EXPECT_FALSE(std::filesystem::exists(home_.root() / ".qelmwk"));
  EXPECT_FALSE(saveWindow().isVisible());
}

TEST_F(WorkspaceControllerTest, TheSaveDialogStartsFromTheNewestWorkspace) {
  std::string nameShown;
  bool saveEnabled = true;
  // Reads the state the dialog opens in, then cancels. The values go into locals because the
  // checks run after the dialog has closed.
  const auto look = [&] {
    nameShown = saveControl("workspaceSaveNameTextField").text();
    saveEnabled = saveControl("workspaceSaveButton").isEnabled();
    saveControl("workspaceSaveCancelButton").click({1, 1});
  };
  // With no workspace in the folder there is no name to start from, and an empty name cannot be
  // saved.
  inSaveDialog(look);
  EXPECT_EQ(nameShown, "");
  EXPECT_FALSE(saveEnabled);

  writeFile("newest.qelmwk", fileOf({}), 20);
  writeFile("oldest.qelmwk", fileOf({}), 10);
  inSaveDialog(look);
  EXPECT_EQ(nameShown, "newest");
  EXPECT_TRUE(saveEnabled);
  // The table lists oldest first: date 10 is row 0 and date 20 is row 1, so the newest is the last
  // row.
  EXPECT_EQ(saveTable().selectedRow(), 1);

  // Choosing a row copies its name; a double click saves over it.
  windows_.open("A", resourceEntry("jump|res=A"));
  // Saving over an existing workspace asks first, by a double click as well, so the answer has to
  // be ready before the dialog runs.
  toolkit_.answerAlert("workspaceReplaceAlert", "workspaceOverwriteButton");
  inSaveDialog([&] {
    saveTable().clickRow(0);
    EXPECT_EQ(saveControl("workspaceSaveNameTextField").text(), "oldest");
    saveTable().doubleClickRow(0);
  });
  // The file was written with no entries; the one found now is window A.
  EXPECT_EQ(readBack("oldest").size(), 1u);
}

TEST_F(WorkspaceControllerTest, TheReplaceConfirmation) {
  writeFile("work.qelmwk", fileOf({resourceEntry("jump|res=Old")}));
  windows_.open("New", resourceEntry("jump|res=New"));
  bool stayed = false;
  std::string kept;
  // Only one answer is prepared. It serves the first click on Save; the second alert gets no
  // answer and falls to its default button, as the last line of the expected trace shows.
  toolkit_.answerAlert("workspaceReplaceAlert", "workspaceReplaceCancelButton");
  inSaveDialog([&] {
    saveControl("workspaceSaveNameTextField").type("work");
    saveControl("workspaceSaveButton").click({1, 1});
    // Declining the replacement returns to the dialog with the typed name intact, so the second
    // click can follow without typing again.
    stayed = saveWindow().isVisible();
    kept = saveControl("workspaceSaveNameTextField").text();
    saveControl("workspaceSaveButton").click({1, 1});  // Overwrite, the default
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(kept, "work");
  EXPECT_EQ(traced("alert workspaceReplace"),
            (std::vector<std::string>{
                "alert workspaceReplaceAlert \"The workspace work already exists. Do you wish to replace it?\" on "
                "workspaceSaveWindow -> workspaceReplaceCancelButton",
                "alert workspaceReplaceAlert \"The workspace work already exists. Do you wish to replace it?\" on "
                "workspaceSaveWindow -> workspaceOverwriteButton"}));
  EXPECT_EQ(readBack("work").at(0).at("LinkCommand"), "jump|res=New");
  EXPECT_FALSE(saveWindow().isVisible());
  EXPECT_EQ(controller().recentWorkspaces(), std::vector<std::string>{"work"});
}

TEST_F(WorkspaceControllerTest, DeletingThroughTheLoadDialog) {
  writeFile("one.qelmwk", fileOf({}), 1);
  writeFile("two.qelmwk", fileOf({}), 2);
  // The default is chosen by its index in the listing but stored by name. Date 1 puts one in row
  // 0.
  controller().setDefaultWorkspace(0);
  controller().addRecentWorkspace("one");
  ASSERT_EQ(defaults_.textValue(shell::kDefaultWorkspaceKey), "one");

  // One run of the Load dialog: the row to delete, the answer to the confirmation, and what has to
  // be left afterwards. The steps build on one another. Row 0 is one in the first two, and after
  // its deletion two moves up to row 0 for the third. An empty defaultLeft means that no default
  // is stored.
  struct Step {
    const char* name;
    int row;
    const char* answer;
    std::vector<std::string> left;
    const char* defaultLeft;
    bool loadEnabled;
  };
  const Step steps[] = {
      {"cancelling keeps the workspace and the default", 0, "workspaceDeleteCancelButton", {"one", "two"}, "one",
       true},
      {"deleting the default removes it", 0, "workspaceDeleteConfirmButton", {"two"}, "", true},
      {"deleting the last disables Load", 0, "workspaceDeleteConfirmButton", {}, "", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    bool loadEnabled = false;
    toolkit_.answerAlert("workspaceDeleteAlert", s.answer);
    inLoadDialog([&] {
      // No row is chosen when the dialog opens, so there is nothing to load yet.
      EXPECT_FALSE(loadControl("workspaceLoadButton").isEnabled());
      loadTable().clickRow(s.row);
      EXPECT_TRUE(loadControl("workspaceDeleteButton").isEnabled());
      loadControl("workspaceDeleteButton").click({1, 1});
      // Load needs a chosen row, so one is clicked if the deletion left any. After the last
      // deletion the table is empty and the button has to be disabled.
      if (loadTable().numberOfRows() > 0) loadTable().clickRow(0);
      loadEnabled = loadControl("workspaceLoadButton").isEnabled();
      loadControl("workspaceLoadCancelButton").click({1, 1});
    });
    EXPECT_EQ(controller().availableWorkspaces(), s.left);
    EXPECT_EQ(defaults_.textValue(shell::kDefaultWorkspaceKey), s.defaultLeft);
    EXPECT_EQ(loadEnabled, s.loadEnabled);
  }
  EXPECT_TRUE(controller().recentWorkspaces().empty()) << "a deleted workspace leaves the recent list";
  EXPECT_EQ(recentMenu(), std::vector<std::string>{"Clear Menu (disabled)"});
  EXPECT_EQ(traced("alert workspaceDeleteAlert").front(),
            "alert workspaceDeleteAlert \"Are you sure you want to delete the workspace named one?\" on "
            "workspaceLoadWindow -> workspaceDeleteCancelButton");
  // The two real deletions. Cancelling, setting the default and adding to the recent list post
  // nothing.
  EXPECT_EQ(updates_count_, 2);
}

TEST_F(WorkspaceControllerTest, TheRecentList) {
  for (int i = 1; i <= 11; ++i) writeFile("w" + std::to_string(i) + ".qelmwk", fileOf({}), i);
  // The list holds ten names, newest first, so adding w11 pushes out w1.
  for (int i = 1; i <= 11; ++i) controller().addRecentWorkspace("w" + std::to_string(i));
  EXPECT_EQ(controller().recentWorkspaces(),
            (std::vector<std::string>{"w11", "w10", "w9", "w8", "w7", "w6", "w5", "w4", "w3", "w2"}))
      << "the eleventh drops the least recently used";

  // Loading through the Load dialog moves a listed name to the top.
  inLoadDialog([&] {
    // Rows go by date, 1 to 11 from the top, so row 4 is the file with date 5.
    loadTable().doubleClickRow(4);  // w5
  });
  EXPECT_EQ(controller().recentWorkspaces().front(), "w5");
  EXPECT_EQ(controller().recentWorkspaces().size(), 10u);
  // So does saving one through the Save dialog.
  toolkit_.answerAlert("workspaceReplaceAlert", "workspaceOverwriteButton");
  inSaveDialog([&] {
    saveControl("workspaceSaveNameTextField").type("w8");
    saveControl("workspaceSaveButton").click({1, 1});
  });
  // w8 moves from its old place to the top rather than being added twice; the others keep their
  // order and the length stays ten.
  EXPECT_EQ(controller().recentWorkspaces(),
            (std::vector<std::string>{"w8", "w5", "w11", "w10", "w9", "w7", "w6", "w4", "w3", "w2"}));
  EXPECT_EQ(storedRecent(), controller().recentWorkspaces());

  // The recent menu opens without reordering.
  const std::vector<std::string> menu = recentMenu();
  // Ten names, the separator at index 10 and Clear Menu at index 11 make twelve.
  ASSERT_EQ(menu.size(), 12u);
  EXPECT_EQ(menu[0], "w8");
  EXPECT_EQ(menu[10], "-");
  EXPECT_EQ(menu[11], "Clear Menu");
  windows_.events.clear();
  controller().workspaceAction("openRecentWorkspace", "w9");
  // w9 is a workspace without entries: loading it closes the open windows and opens none. The list
  // still starts with w8, unlike after a load through the dialog.
  EXPECT_EQ(windows_.events, std::vector<std::string>{"close all"});
  EXPECT_EQ(controller().recentWorkspaces().front(), "w8");

  // Read back at the next start; a damaged list keeps what it can.
  controller_.reset();
  platform::PropertyArray stored = defaults_.arrayValue(shell::kRecentWorkspacesKey);
  // Three values are put in front: a number, a name that is also further down, and a name that
  // would lead out of the folder. The number and the bad name are dropped, and of the two w8 the
  // first stays, so the result is the list from before.
  stored.insert(stored.begin(), {platform::PropertyValue(7), platform::PropertyValue("w8"),
                                 platform::PropertyValue("../x")});
  defaults_.set(shell::kRecentWorkspacesKey, stored);
  EXPECT_EQ(controller().recentWorkspaces(),
            (std::vector<std::string>{"w8", "w5", "w11", "w10", "w9", "w7", "w6", "w4", "w3", "w2"}));
  // Clearing reaches the menu and the stored defaults alike.
  controller().workspaceAction("clearRecentWorkspaces", {});
  EXPECT_EQ(recentMenu(), std::vector<std::string>{"Clear Menu (disabled)"});
  EXPECT_TRUE(storedRecent().empty());
}

TEST_F(WorkspaceControllerTest, TheListing) {
  writeFile("late.qelmwk", fileOf({}), 30);
  writeFile("same-a.qelmwk", fileOf({}), 20);
  writeFile("same-b.qelmwk", fileOf({}), 20);
  writeFile("early.qelmwk", fileOf({}), 10);
  // None of these may be listed: the extension has to match in case and stand at the end, with a
  // name before it. Their date 5 is earlier than the others, so one wrongly taken would also show
  // up at the front.
  for (const char* other : {"Work.QELMWK", "work.txt", ".qelmwk", "work.qelmwk.bak"}) writeFile(other, "x", 5);
  std::filesystem::create_directories(folder() / "folder.qelmwk");
  // A folder with the right extension is not a workspace. Date 1 would make it the first row.
  times_["folder.qelmwk"] = 1;
  const std::vector<std::string> listed = controller().availableWorkspaces();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed.front(), "early");
  EXPECT_EQ(listed.back(), "late");
  // Files of equal date may come in either order, so both are accepted; only their place between
  // early and late is fixed.
  EXPECT_TRUE((listed[1] == "same-a" && listed[2] == "same-b") || (listed[1] == "same-b" && listed[2] == "same-a"))
      << listed[1] << ", " << listed[2];

  // The file system's own dates: each file once, a missing folder none.
  EXPECT_EQ(shell::listWorkspaces(home_.root() / "missing", nullptr), std::vector<std::string>{});
  // All files get the same date here, and still each has to be listed: equal dates must not make
  // one file replace another.
  const std::vector<std::string> real = shell::listWorkspaces(folder(), [](const std::filesystem::path&) {
    return std::optional<std::int64_t>(0);
  });
  EXPECT_EQ(real.size(), 4u);
}

TEST_F(WorkspaceControllerTest, EntriesThatCannotBeRestoredOrSaved) {
  // No command, an empty command and an unknown type are each passed over, and the load still
  // succeeds with the one entry that is left.
  writeFile("mixed.qelmwk", fileOf({{{"Type", "resource"}},
                                    {{"Type", "resource"}, {"LinkCommand", ""}},
                                    {{"Type", "palette"}, {"LinkCommand", "jump|res=P"}},
                                    {{"Type", "report"}, {"LinkCommand", "report|name=R"}}}));
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  ASSERT_TRUE(controller().loadWorkspace("mixed"));
  EXPECT_EQ(windows_.events, (std::vector<std::string>{"close all", "run report|name=R",
                                                       "set report|name=R: LinkCommand=report|name=R Type=report"}));

  // A window without an entry is left out of the file, with its line.
  windows_.open("Plain", {});
  windows_.open("Kept", resourceEntry("jump|res=K"));
  ASSERT_TRUE(controller().saveWorkspace("saved"));
  const shell::WorkspaceEntries saved = readBack("saved");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].at("LinkCommand"), "jump|res=K");
  EXPECT_EQ(saved[1].at("LinkCommand"), "report|name=R");
  const std::vector<std::string> lines = vestamar::test::logLines(log);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING Workspace: Workspace entry of unknown type \"palette\" skipped"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ERROR Workspace: Workspaces could not find controller for window: Plain window"),
            lines.end());
}

TEST_F(WorkspaceControllerTest, AnUnreadableWorkspaceLeavesTheWindows) {
  windows_.open("Open", resourceEntry("jump|res=Open"));
  // Three ways to fail: text that is no property list, a valid property list whose root is a
  // dictionary instead of the list of entries, and a file that does not exist.
  const struct {
    const char* name;
    const char* text;  // null: no file
  } cases[] = {
      {"garbage", "not a property list"},
      {"dictionary", "<plist version=\"1.0\"><dict/></plist>"},
      {"missing", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text != nullptr) writeFile(std::string(c.name) + ".qelmwk", c.text);
    toolkit_.clearTrace();
    EXPECT_FALSE(controller().loadWorkspace(c.name));
    EXPECT_EQ(traced("beep").size(), 1u);
    EXPECT_EQ(traced("alert "), std::vector<std::string>{"alert workspaceLoadFailedAlert \"An error occurred while "
                                                          "loading the workspace file.\" -> workspaceLoadFailedAlertOK"});
  }
  // Not even "close all" was recorded: the file has to be read successfully before the user's
  // windows are touched.
  EXPECT_TRUE(windows_.events.empty());
  EXPECT_EQ(windows_.names(), std::vector<std::string>{"Open"});
}

TEST_F(WorkspaceControllerTest, TheDefaultWorkspace) {
  writeFile("study.qelmwk", fileOf({resourceEntry("jump|res=S")}), 1);
  {
    // The inner block limits the capture to the one call that is meant to log.
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    // With a single workspace the highest index is 0. Index 1 is reported as a failed assertion
    // and nothing is stored.
    controller().setDefaultWorkspace(1);
    EXPECT_EQ(vestamar::test::logLines(log),
              std::vector<std::string>{
                  "ERROR Assertion: Invalid parameter not satisfying: index < (int)[availableWorkspaces count]"});
  }
  EXPECT_FALSE(defaults_.value(shell::kDefaultWorkspaceKey));
  controller().openDefaultWorkspace();
  EXPECT_TRUE(windows_.events.empty()) << "no default, nothing opened";

  controller().setDefaultWorkspace(0);
  controller().openDefaultWorkspace();
  // Event 0 is "close all", so the first window's command is event 1.
  EXPECT_EQ(windows_.events.at(1), "run jump|res=S");

  std::filesystem::remove(folder() / "study.qelmwk");
  windows_.events.clear();
  controller().openDefaultWorkspace();
  EXPECT_TRUE(windows_.events.empty());
  // The default's file is gone, so opening it fails like any unreadable workspace, with the
  // windows left open. The trace was not cleared in this test, so the count of one also shows that
  // the earlier call without a default raised no alert.
  EXPECT_EQ(traced("alert workspaceLoadFailedAlert").size(), 1u);

  // A negative index means no default: the key is removed from the defaults.
  controller().setDefaultWorkspace(-1);
  EXPECT_FALSE(defaults_.value(shell::kDefaultWorkspaceKey));
}

// ---- What a workspace may not do

TEST_F(WorkspaceControllerTest, NamesThatWouldLeaveTheFolderAreRefusedEverywhere) {
  windows_.open("A", resourceEntry("jump|res=A"));
  const std::string outside = fileOf({resourceEntry("jump|res=Outside")});
  // The length is given for the name with the null byte, as the string would otherwise end at "a".
  const std::string names[] = {"../x", "a/b", "..", std::string("a\0b", 3), ".", ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::create_directories(folder() / "a");
    // Real workspaces are placed where such names would lead, for example "../x" from the
    // Workspaces folder to x.qelmwk in its parent. A load that followed the name would then open
    // windows, a delete would remove the file and a save would change its text. They are written
    // anew for each name, so no case depends on the one before.
    std::ofstream(home_.root() / "x.qelmwk") << outside;
    std::ofstream(folder() / "a" / "b.qelmwk") << outside;
    std::ofstream(home_.root() / ".qelmwk") << outside;
    windows_.events.clear();
    toolkit_.clearTrace();
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);

    EXPECT_FALSE(controller().saveWorkspace(name));
    EXPECT_FALSE(controller().loadWorkspace(name));
    EXPECT_FALSE(controller().deleteWorkspace(name));
    controller().addRecentWorkspace(name);
    controller().workspaceAction("openRecentWorkspace", name);
    // Put directly into the defaults, because setDefaultWorkspace takes only an index into the
    // listing and could not store such a name.
    defaults_.set(shell::kDefaultWorkspaceKey, name);
    controller().openDefaultWorkspace();

    EXPECT_TRUE(windows_.events.empty());
    EXPECT_TRUE(controller().recentWorkspaces().empty());
    // A refused name is only logged. The alert for a failed load belongs to names that are
    // allowed.
    EXPECT_TRUE(traced("alert").empty());
    for (const auto& file : {home_.root() / "x.qelmwk", folder() / "a" / "b.qelmwk", home_.root() / ".qelmwk"}) {
      std::ifstream in(file);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), outside)
          << file;
    }
    // save, load, delete, recent (add and open) and default each refuse it
    const std::vector<std::string> lines = vestamar::test::logLines(log);
    // Six calls above take the name, and each must log its own refusal; a lower count means that
    // one of them let the name through.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Refused the workspace name") != std::string::npos; }),
              6)
        << log.text();
  }
}

TEST_F(WorkspaceControllerTest, OnlyWindowCommandsRun) {
  // The types are all known ones, so it is the verb of the command that decides. A refused entry
  // is skipped by itself and the rest of the workspace still loads.
  writeFile("hostile.qelmwk",
            fileOf({{{"Type", "resource"}, {"LinkCommand", "web|url=https://example.org/"}},
                    {{"Type", "report"}, {"LinkCommand", "native|cmd=rm"}},
                    {{"Type", "report"}, {"LinkCommand", "menu|name=quit"}},
                    {{"Type", "report"}, {"LinkCommand", "search-results|name=X"}},
                    {{"Type", "resource"}, {"LinkCommand", "jump|res=KJV"}}}));
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  ASSERT_TRUE(controller().loadWorkspace("hostile"));
  std::vector<std::string> runs;
  for (const std::string& event : windows_.events)
    if (event.starts_with("run ")) runs.push_back(event);
  // KJV comes first although it is last in the file, because entries are restored from the end.
  EXPECT_EQ(runs, (std::vector<std::string>{"run jump|res=KJV", "run search-results|name=X"}));
  const std::vector<std::string> lines = vestamar::test::logLines(log);
  for (const char* verb : {"web", "native", "menu"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("WARNING Workspace: Workspace entry skipped: \"") + verb +
                            "\" is not a window's command"),
              lines.end())
        << verb;
  }
}

TEST_F(WorkspaceControllerTest, FrameValuesNoWindowCanTakeAreLeftOut) {
  // An origin may be negative or fractional, but a size has to be at least 1: width 0.5 and height
  // 0 go, height 1 stays. Values that are not finite or not numbers go too, as does 1e39, which is
  // beyond the range of a float. LinkSetKey is no frame value, so its "nan" is plain text and
  // stays.
  const struct {
    const char* key;
    const char* value;
    bool kept;
  } cases[] = {
      {"OriginX", "nan", false}, {"OriginY", "inf", false}, {"OriginX", "-40.5", true},  {"Width", "-5", false},
      {"Width", "0.5", false},   {"Height", "0", false},    {"Height", "1", true},       {"Width", "abc", false},
      {"Width", "1e39", false},  {"LinkSetKey", "nan", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    WorkspaceProperties entry{{"Type", "resource"}, {"LinkCommand", "jump|res=A"}, {c.key, c.value}};
    writeFile("frame.qelmwk", fileOf({entry}));
    windows_.events.clear();
    ASSERT_TRUE(controller().loadWorkspace("frame"));
    // Only the offending key is dropped; the window still opens and gets the rest of its entry.
    if (!c.kept) entry.erase(c.key);
    // The file has one entry, so handing it over is the last event of the load.
    EXPECT_EQ(windows_.events.back(), "set jump|res=A: " + entryText(entry));
  }
}

}  // namespace

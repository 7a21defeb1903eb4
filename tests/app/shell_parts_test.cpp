// The program's own shell parts at start-up: the menus registered and shown
// by every registered window, the main toolbar as stored, the panels the
// menus open.
#include "app/shell_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>

#include "app/app_fixture.h"
#include "bridge/application.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/web/page_host.h"
#include "reports/information_window.h"
#include "reports/program_reports.h"
#include "searchui/collections/collection_file.h"
#include "searchui/collections/collections.h"
#include "shell/fake_windows.h"
#include "shell/menus/app_menus.h"
#include "shell/panels/main_toolbar.h"
#include "shell/preferences/preference_controller.h"
#include "shell/resource_fixtures.h"
#include "shell/tips/tip_controller.h"
#include "shell/workspaces/workspace_controller.h"
#include "shell/workspaces/workspace_file.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "text/langtable/language_list.h"

namespace app::testing {
namespace {

class ShellPartsTest : public AppControllerTest {
 protected:
  void start() {
    controller_ = std::make_unique<VAppController>(AppControllerServices{toolkit,
                                                                         defaults,
                                                                         notifications,
                                                                         parts_,
                                                                         platform::Folders::engineSystemData(),
                                                                         platform::Folders::systemData(),
                                                                         "1.0",
                                                                         &limits,
                                                                         {}});
    controller_->awakeFromNib();
    controller_->applicationDidFinishLaunching();
  }
  void TearDown() override { controller_.reset(); }
  bool choose(const std::string& path) { return parts_.menus()->menuBar().choose(path); }

  ShellParts parts_{toolkit, defaults, "/images"};
  std::unique_ptr<VAppController> controller_;
};

TEST_F(ShellPartsTest, TheMenusAndTheToolbarComeUpWithStartUp) {
  defaults.set("MainToolbarVisible", "YES");
  start();
  ASSERT_TRUE(frontend::isRegistered<shell::MainMenu>());
  ASSERT_NE(parts_.menus(), nullptr);
  EXPECT_TRUE(toolkit.window("mainToolbarWindow").isVisible());
  EXPECT_EQ(parts_.menus()->model().find(shell::menu_paths::kToggleMainToolbar)->title, "Hide Main Toolbar");

  EXPECT_TRUE(choose("Window/ToggleMainToolbar"));
  EXPECT_FALSE(toolkit.window("mainToolbarWindow").isVisible());
  EXPECT_EQ(defaults.textValue("MainToolbarVisible"), "NO");
  EXPECT_EQ(parts_.menus()->model().find(shell::menu_paths::kToggleMainToolbar)->title, "Show Main Toolbar");

  EXPECT_TRUE(choose("Help/About"));
  EXPECT_TRUE(toolkit.window("aboutWindow").isKey());
  EXPECT_TRUE(choose("Help/CommandInjector"));
  platform::ui::FakeWindow& injector = toolkit.window("commandInjector");
  EXPECT_TRUE(injector.isKey());
  injector.fakeControl("inField").type("nosuchverb");
  injector.fakeControl("injectButton").click({1, 1});
  EXPECT_EQ(injector.fakeControl("outField").text(), "NO");
}

TEST_F(ShellPartsTest, TheUsersCollectionsAreReadAtStartUpAndRegistered) {
  const std::filesystem::path folder = platform::Folders::userData() / "Collections";
  std::filesystem::create_directories(folder);
  {
    std::ofstream file(folder / "Gospels.qelcol", std::ios::binary);
    file << searchui::WriteCollectionFile("Gospels", {"SAMPLE:KJV"});
  }
  start();
  ASSERT_TRUE(frontend::isRegistered<searchui::Collections>());
  searchui::Collections& collections = frontend::implementation<searchui::Collections>();
  EXPECT_EQ(&collections, parts_.collections());
  EXPECT_EQ(collections.userDefinedCollectionsList(), std::vector<std::string>{"Gospels"});
}

TEST_F(ShellPartsTest, OpenersOfLaterWindowsSayTheyAreNotYetAvailable) {
  start();
  vestamar::test::CapturedLog log(kLogNotice, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(choose("Library/Alerts"));
  EXPECT_TRUE(choose("Edit/Preferences"));
  const std::string text = log.text();
  // The news feeds come with start-up step 9: the Alerts window is there.
  EXPECT_EQ(text.find("Alerts: not yet available"), std::string::npos);
  EXPECT_TRUE(toolkit.window("alertsWindow").isVisible());
  // The preferences window is there: the menu shows it.
  EXPECT_EQ(text.find("Preferences: not yet available"), std::string::npos);
  ASSERT_NE(parts_.preferences(), nullptr);
  EXPECT_TRUE(parts_.preferences()->window()->isVisible());
}

// Library > My Library and Define Collections show the search windows' one
// window of each, made at the first request; closing only hides it, and the
// "GoToResource" dialog-bar command shows My Library again.
TEST_F(ShellPartsTest, TheLibraryWindowsOpenOnceAndShowAgain) {
  start();
  vestamar::test::CapturedLog log(kLogNotice, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(choose("Library/MyLibrary"));
  platform::ui::FakeWindow& library = toolkit.window("myLibraryWindow");
  EXPECT_TRUE(library.isVisible());
  library.performClose();
  EXPECT_FALSE(library.isVisible());
  EXPECT_FALSE(library.isClosed());
  ASSERT_TRUE(frontend::isRegistered<shell::CommandExecutor>());
  frontend::implementation<shell::CommandExecutor>().executeCommandString("dialog-bar|name=GoToResource");
  EXPECT_TRUE(library.isVisible());
  EXPECT_EQ(&toolkit.window("myLibraryWindow"), &library);
  EXPECT_TRUE(choose("Library/DefineCollections"));
  EXPECT_TRUE(toolkit.window("defineCollectionsWindow").isVisible());
  EXPECT_EQ(log.text().find("not yet available"), std::string::npos) << log.text();
}

// Search > Basic Search runs the search windows' dialog application-modally.
TEST_F(ShellPartsTest, BasicSearchRunsTheSearchWindowsDialog) {
  start();
  bool modal = false;
  toolkit.fakeLoop().after(std::chrono::milliseconds(100), [&] {
    modal = toolkit.modalWindow() != nullptr && toolkit.modalWindow()->identifier() == "basicSearchPanel";
    toolkit.abortModal();
  });
  vestamar::test::CapturedLog log(kLogNotice, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(choose("Search/BasicSearch"));
  EXPECT_TRUE(modal);
  EXPECT_EQ(log.text().find("Basic search: not yet available"), std::string::npos);
  EXPECT_EQ(toolkit.modalWindow(), nullptr);
}

// Go > Go To Reference and Library > Topic Browser show the search windows'
// floating panels; a reference handed to the opener becomes their text.
TEST_F(ShellPartsTest, TheBrowsersOpenFromTheMenusAndTakeTheReference) {
  start();
  vestamar::test::CapturedLog log(kLogNotice, vestamar::test::CapturedLog::StandardError::kSwallow);
  struct Case {
    const char* item;
    const char* panel;
  };
  for (const Case& c :
       {Case{"Go/GoToReference", "referenceBrowserPanel"}, Case{"Library/TopicBrowser", "topicBrowserPanel"}}) {
    SCOPED_TRACE(c.item);
    EXPECT_TRUE(choose(c.item));
    EXPECT_TRUE(toolkit.window(c.panel).isVisible());
  }
  parts_.openReferenceBrowser("John 3:16");
  parts_.openTopicBrowser("grace");
  EXPECT_EQ(toolkit.window("referenceBrowserPanel").fakeControl("searchField").text(), "John 3:16");
  EXPECT_EQ(toolkit.window("topicBrowserPanel").fakeControl("searchField").text(), "grace");
  EXPECT_EQ(log.text().find("not yet available"), std::string::npos) << log.text();
}

// Step 10 makes the application object of pages over the program's own
// neighbours: registered from then until termination, reading the Shell
// folder's tables, and keeping the registry's window lists.
TEST_F(ShellPartsTest, TheApplicationObjectOfPagesComesWithStepTen) {
  const std::filesystem::path engineData = platform::Folders::engineSystemData();
  const std::filesystem::path systemData = platform::Folders::systemData();
  const std::filesystem::path fixture = home.root() / "system";
  // Start-up's step 4 reads the language list from the system folder, once a
  // process: read it from the shipped one before the folder becomes the
  // fixture, which holds only the Shell table this test is about.
  ASSERT_TRUE(LoadLanguageList());
  vestamar::test::writeFile(fixture / "Shell" / "NamedFileTable.xml",
                            "<qel-user-interface><report name=\"SearchResultsStandard\" "
                            "path=\"Reports/SearchResults.html\"/></qel-user-interface>");
  home.setVariable("VESTAMAR_SYSTEM", fixture.string());

  // Whether the object was registered as each step began.
  std::map<int, bool> registeredBefore;
  controller_ = std::make_unique<VAppController>(AppControllerServices{
      toolkit, defaults, notifications, parts_, engineData, systemData, "1.0", &limits, [&](const std::string& line) {
        toolkit.record(line);
        int step = 0;
        if (std::sscanf(line.c_str(), "startup step %d", &step) == 1)
          registeredBefore[step] = frontend::isRegistered<bridge::Application>();
      }});
  controller_->awakeFromNib();
  controller_->applicationDidFinishLaunching();

  ASSERT_EQ(registeredBefore.size(), 21u);
  for (const auto& [step, registered] : registeredBefore) EXPECT_EQ(registered, step > 10) << "step " << step;
  const std::vector<std::string>& trace = toolkit.trace();
  const auto step10 = std::find(trace.begin(), trace.end(), "startup step 10 application object");
  const auto step11 = std::find(trace.begin(), trace.end(), "startup step 11 WordLink handler");
  EXPECT_NE(std::find(step10, step11, "splashWindow splashStatusText text \"Initializing COM...\""), step11);

  ASSERT_TRUE(frontend::isRegistered<bridge::Application>());
  bridge::Application& application = bridge::Application::sharedInstance();
  EXPECT_EQ(application.pathForNamedFile("SearchResultsStandard"), "Reports/SearchResults.html");
  EXPECT_EQ(application.pathForNamedFile("SearchResultsBible"), std::nullopt);
  EXPECT_TRUE(frontend::isRegistered<bridge::Bridge>());

  // The registry's windows reach its lists.
  shell::AppController& windows = frontend::implementation<shell::AppController>();
  auto report = std::make_shared<vestamar::test::FakeWindowController>(frontend::WindowKind::kReport);
  const std::string key = windows.addWindowController(report);
  ASSERT_EQ(application.recentWindowControllers().size(), 1u);
  EXPECT_EQ(application.recentWindowControllers().front(), report.get());
  windows.removeWindowController(key);
  EXPECT_TRUE(application.recentWindowControllers().empty());

  controller_->applicationWillTerminate();
  EXPECT_FALSE(frontend::isRegistered<bridge::Application>());
  EXPECT_FALSE(frontend::isRegistered<bridge::Bridge>());
}

// The Search menu's morphological items ask the morphology service the
// program registers with the application object: a tagged Greek Bible in the
// data root's Resources enables the Greek search, not the Hebrew one.
TEST_F(ShellPartsTest, ATaggedBibleEnablesItsMorphologicalSearch) {
  resource_fixture::Metadata tagged = resource_fixture::book("TEST:TAGGED", "Tagged Greek Bible");
  tagged.type("text.monograph.bible").type("text.analysis.morphology");
  tagged.extra = "<linked-data-types><linked-data-type name=\"hvr-morph+el\"/></linked-data-types>\n";
  resource_fixture::writeResource(home.dataHome() / "vestamar" / "Resources" / "tagged.qelhvr", tagged);
  start();
  ASSERT_TRUE(frontend::isRegistered<bridge::MorphUtil>());
  platform::ui::MenuValidator& menus = parts_.menus()->menuBar();
  const auto enabled = [&menus](const char* path) {
    platform::ui::MenuEntry* entry = menus.model().find(path);
    return entry != nullptr && menus.validate(*entry);
  };
  EXPECT_TRUE(enabled("Search/GreekMorphSearch"));
  EXPECT_FALSE(enabled("Search/HebrewMorphSearch"));
  EXPECT_TRUE(frontend::implementation<bridge::MorphUtil>().isMorphBibleResource("TEST:TAGGED"));

  controller_->applicationWillTerminate();
  EXPECT_FALSE(frontend::isRegistered<bridge::MorphUtil>());
  EXPECT_FALSE(frontend::isRegistered<bridge::BibleTools>());
  EXPECT_FALSE(enabled("Search/GreekMorphSearch")) << "nothing answers once the service is gone";
}

TEST_F(ShellPartsTest, TheTipsPanelIsMadeAtStartUpOverTheMainWorkArea) {
  // A work area that starts away from the screen's corner.
  toolkit.setScreens({{{0, 0, 1600, 1000}, {100, 50, 1400, 900}}});
  start();
  ASSERT_NE(controller_->tipController(), nullptr);
  EXPECT_EQ(controller_->tipController(), parts_.tipController());
  platform::ui::FakeWindow& panel = toolkit.window("tipPanel");
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(panel.frame(),
            (platform::ViewRect{1400 * 0.75 - shell::VTipController::kPanelWidth / 2, 150,
                                shell::VTipController::kPanelWidth, shell::VTipController::kPanelHeight}));

  // A link in a tip runs through the program's executor.
  controller_->tipController()->queueTipMessage("Tip", {{.text = "Open", .link = "nosuchverb|x=1"}}, std::nullopt);
  vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
  panel.fakeControl("bodyText").clickRun(0);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_NE(log.text().find("Unhandled command: nosuchverb|x=1"), std::string::npos);
}

// The work area as start-up wires it: the window registry of step 7 moves
// the main toolbar back into the top-right corner after every change, a
// window that follows the registry's notification (a report window) scales
// when a panel only changes the height and is placed anew when a side panel
// changes both; a burst gives one check, and so does the toolbar's resize.
TEST_F(ShellPartsTest, TheToolbarAndTheWindowsFollowTheWorkArea) {
  const platform::ViewRect screen{0, 0, 1280, 1024};
  toolkit.setScreens({{screen, {0, 40, 1280, 960}}});
  defaults.set("MainToolbarVisible", "YES");
  defaults.set("AutomaticallyArrangeWindows", "YES");
  start();
  ASSERT_NE(controller_->windows(), nullptr);
  shell::AppController& windows = *controller_->windows();
  platform::ViewRect report = windows.frameRectForWindow(4);  // the top-right quarter
  ASSERT_EQ(report, (platform::ViewRect{640, 520, 640, 480}));
  int notified = 0;
  platform::NotificationToken following =
      notifications.addObserver(shell::kAvailableScreenFrameHasChangedNotification, std::nullopt,
                                platform::NotificationDelivery::PostingThread, [&](const platform::Notification&) {
                                  ++notified;
                                  report = windows.reviseWindowFrame(report, 4);
                                });
  platform::ui::FakeWindow& toolbar = toolkit.window("mainToolbarWindow");
  EXPECT_EQ(toolbar.frame(), (platform::ViewRect{1244, 856, 36, 144}));

  struct Case {
    const char* name;
    platform::ViewRect workArea;
    platform::ViewRect report;
    platform::ViewRect toolbar;
  };
  const Case cases[] = {
      // A panel appears at the bottom: the height alone changes, frames scale.
      {"panel at the bottom", {0, 80, 1280, 920}, {640, 540, 640, 460}, {1244, 856, 36, 144}},
      // A panel at the top: the area ends lower, the toolbar goes down with it.
      {"panel at the top", {0, 80, 1280, 880}, {640, 520, 640, 440}, {1244, 816, 36, 144}},
      // A side panel: width and height change, the window is placed anew.
      {"side panel", {60, 0, 1220, 1024}, {670, 512, 610, 512}, {1244, 880, 36, 144}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = notified;
    toolkit.setScreens({{screen, c.workArea}});
    toolkit.fakeLoop().advance(std::chrono::milliseconds(100));
    EXPECT_EQ(notified, before + 1);
    EXPECT_NEAR(report.x, c.report.x, 1e-6);
    EXPECT_NEAR(report.y, c.report.y, 1e-6);
    EXPECT_NEAR(report.width, c.report.width, 1e-6);
    EXPECT_NEAR(report.height, c.report.height, 1e-6);
    EXPECT_EQ(toolbar.frame(), c.toolbar);
  }

  // Three changes within 0.1 s: one check, one notification.
  const int before = notified;
  toolkit.setScreens({{screen, {0, 0, 1280, 1000}}});
  toolkit.fakeLoop().advance(std::chrono::milliseconds(30));
  toolkit.setScreens({{screen, {0, 0, 1280, 990}}});
  toolkit.fakeLoop().advance(std::chrono::milliseconds(30));
  toolkit.setScreens({{screen, {0, 0, 1280, 1024}}});
  toolkit.fakeLoop().advance(std::chrono::milliseconds(100));
  EXPECT_EQ(notified, before + 1);
  EXPECT_EQ(windows.availableScreenFrame(), (platform::ViewRect{0, 0, 1280, 1024}));
  EXPECT_EQ(toolbar.frame(), (platform::ViewRect{1244, 880, 36, 144}));

  // The toolbar's resize asks for a check: it finds the area changed.
  // (The area changes without a word from the screen this time.)
  auto screensChanged = std::exchange(toolkit.onScreensChanged, nullptr);
  toolkit.setScreens({{screen, {0, 40, 1280, 984}}});
  toolkit.onScreensChanged = std::move(screensChanged);
  toolbar.userSetFrame({1244, 880, 36, 180});
  toolkit.fakeLoop().advance(std::chrono::milliseconds(100));
  EXPECT_EQ(notified, before + 2);
  EXPECT_EQ(windows.availableScreenFrame(), (platform::ViewRect{0, 40, 1280, 984}));
}

// The about window says when logging is on; the tracing object was made and
// started then, and only then.
TEST_F(ShellPartsTest, TheAboutWindowSaysWhenLoggingIsOn) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "logging on" : "logging off");
    defaults.set("LoggingEnabled", enabled ? "YES" : "NO");
    ShellParts parts{toolkit, defaults, "/images"};
    auto controller = std::make_unique<VAppController>(AppControllerServices{toolkit,
                                                                             defaults,
                                                                             notifications,
                                                                             parts,
                                                                             platform::Folders::engineSystemData(),
                                                                             platform::Folders::systemData(),
                                                                             "1.0",
                                                                             &limits,
                                                                             {}});
    controller->awakeFromNib();
    ASSERT_NE(controller->applicationLogging(), nullptr);
    EXPECT_EQ(controller->applicationLogging()->isTracing(), enabled);
    controller->applicationDidFinishLaunching();
    platform::ui::FakeControl& label = toolkit.window("aboutWindow").fakeControl("LoggingEnabledField");
    EXPECT_EQ(label.isHidden(), !enabled);
    EXPECT_EQ(label.text(), "Logging is on.");
    controller->applicationWillTerminate();
    EXPECT_EQ(controller->applicationLogging(), nullptr);
    controller.reset();
  }
}

}  // namespace
}  // namespace app::testing

namespace app::testing {
namespace {

// The menu item and the info verb reach the one information window, over
// the shipped named-file table.
TEST_F(ShellPartsTest, TheInformationWindowOpensFromTheMenuAndFollowsTheInfoVerb) {
  reports::ProgramReports reports(toolkit, defaults, notifications);
  frontend::Registration<reports::Reports> registered(reports);
  start();
  EXPECT_TRUE(choose("Library/InformationWindow"));
  platform::ui::FakeWindow& panel = toolkit.window("informationWindow");
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(panel.isKey());
  auto* information = dynamic_cast<reports::VInformationWindowController*>(reports.informationWindow());
  ASSERT_NE(information, nullptr);
  EXPECT_EQ(information->page()->uri(), "vshell:///Reports/InfoWindowReport.html");

  frontend::implementation<shell::CommandExecutor>().executeCommandString("info|ref=bible.64.3.16|res=SAMPLE:KJV");
  EXPECT_EQ(information->parameters()->render(), "info|ref=bible.64.3.16|res=SAMPLE:KJV");
  // Its own commands do not come back to it.
  frontend::implementation<shell::CommandExecutor>().executeCommandString("info|ref=bible.1.1.1|source=info-window");
  EXPECT_EQ(information->parameters()->getValueJS("ref"), "bible.64.3.16");
  EXPECT_TRUE(choose("Library/InformationWindow"));
  EXPECT_EQ(dynamic_cast<reports::VInformationWindowController*>(reports.informationWindow()), information);
  controller_->applicationWillTerminate();
}

// Workspaces come with start-up: "Load Workspace:" opens the default one
// (a missing file gives its alert), File ▸ Save Workspace… saves the
// registered windows, and the recent menu loads the workspace again.
TEST_F(ShellPartsTest, WorkspacesFromStartUpAndTheFileMenu) {
  class SavedReport final : public vestamar::test::FakeWindowController {
   public:
    using FakeWindowController::FakeWindowController;
    frontend::WorkspaceProperties getWorkspaceProperties() const override {
      return {{"Type", "report"}, {"LinkCommand", "report|name=NoSuchReport"}};
    }
  };
  defaults.set("StartupAction", "Load Workspace:");
  defaults.set("DefaultWorkspace", "missing");
  start();
  ASSERT_NE(parts_.workspaces(), nullptr);
  EXPECT_EQ(traceLines("alert workspaceLoadFailedAlert").size(), 1u);

  auto report = std::make_shared<SavedReport>(frontend::WindowKind::kReport);
  report->window_ = toolkit.makeWindow({"savedReport", "Saved", {0, 0, 300, 200}});
  report->window_->show();
  frontend::implementation<shell::AppController>().addWindowController(report);
  toolkit.fakeLoop().after(std::chrono::milliseconds(100), [this] {
    platform::ui::FakeWindow& dialog = toolkit.window("workspaceSaveWindow");
    dialog.fakeControl("workspaceSaveNameTextField").type("Romans study");
    dialog.fakeControl("workspaceSaveButton").click({1, 1});
  });
  EXPECT_TRUE(choose("File/SaveWorkspace"));
  const std::filesystem::path file = platform::Folders::userData() / "Workspaces" / "Romans study.qelmwk";
  std::ifstream in(file);
  const std::optional<shell::WorkspaceEntries> saved =
      shell::readWorkspaceText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(saved.has_value()) << file;
  EXPECT_EQ(*saved, (shell::WorkspaceEntries{{{"Type", "report"}, {"LinkCommand", "report|name=NoSuchReport"}}}));

  platform::ui::MenuEntry* recent = parts_.menus()->model().find("File/RecentWorkspaces/RecentWorkspace0");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->title, "Romans study");
  EXPECT_TRUE(choose("File/RecentWorkspaces/RecentWorkspace0"));
  EXPECT_FALSE(report->window_->isVisible()) << "loading closes the open windows first";
  controller_->applicationWillTerminate();
}

}  // namespace
}  // namespace app::testing

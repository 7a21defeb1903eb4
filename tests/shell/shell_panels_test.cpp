// The main toolbar, the progress panel of long jobs, the about window, the
// command injector and the data type tester, on the fake clock and screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_combo_box.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "shell/executor_fixture.h"
#include "shell/fake_windows.h"
#include "shell/panels/about_window.h"
#include "shell/panels/command_injector.h"
#include "shell/panels/data_type_tester.h"
#include "shell/panels/main_toolbar.h"
#include "shell/panels/system_progress_panel.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

using namespace std::chrono_literals;
using platform::ViewRect;
using platform::ui::FakeWindow;

// Stands in for the command executor: both entry points end in one list, because a structured
// command is rendered to its string first, so a test compares plain text in the order the commands
// came.
class ScriptedExecutor : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters& command) override {
    return executeCommandString(command.render());
  }
  bool executeCommandString(std::string_view command) override {
    commands.push_back(std::string(command));
    return answer;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  // What the next command reports back. The injector test sets it to false to see a refusal come
  // out as "NO".
  bool answer = true;
  std::vector<std::string> commands;
};

class MainToolbarTest : public ::testing::Test {
 protected:
  // One screen, 1280 by 1024, with a work area that starts at y 40 and is 960 high, so its top
  // edge is at 1000. A toolbar 36 wide and 144 high therefore reaches its last fitting place at
  // 1280 - 36 = 1244 and 1000 - 144 = 856.
  MainToolbarTest() { toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}}); }

  // Builds the toolbar on the first call, not in the constructor, so a test can store a position
  // or change the screens beforehand. After toolbar_.reset() the next call builds a new one from
  // whatever the defaults hold by then.
  shell::MainToolbar& toolbar() {
    if (!toolbar_) {
      toolbar_ = std::make_unique<shell::MainToolbar>(shell::MainToolbarServices{
          toolkit_, defaults_, "/images", [this](std::string_view action) { actions_.emplace_back(action); },
          [this](const std::string& title) { menuTitle_ = title; }});
      toolbar_->initializeMainToolbar();
    }
    return *toolbar_;
  }
  FakeWindow& window() { return toolkit_.window("mainToolbarWindow"); }
  ViewRect frame() { return window().frame(); }
  // The stored flag, "YES" or "NO", which decides about the next start; it is checked apart from
  // the window's own visibility.
  std::string visible() { return defaults_.textValue(shell::MainToolbar::kVisibleKey); }

  TempHome home_;
  // Must stay below home_, whose folder its initializer uses.
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::ui::FakeToolkit toolkit_;
  std::vector<std::string> actions_;
  std::string menuTitle_;
  // Declared last so that it is destroyed first, while the toolkit, the defaults and the strings
  // its callbacks write to still exist.
  std::unique_ptr<shell::MainToolbar> toolbar_;
};

TEST_F(MainToolbarTest, TheStoredPositionIsClampedToTheMainWorkArea) {
  // The toolbar is 36 by 144; the work area's top right leaves room for it
  // at (1244, 856).
  struct Case {
    const char* stored;  // null: none stored
    ViewRect expected;
  };
  // Each axis is limited on its own: "{5000, 9000}" gives min(5000, 1244) and min(9000, 856),
  // while "{-5, 700.5}" moves x to 0 and keeps y with its fraction. A text that is no point reads
  // as the origin, which differs from no text at all: that puts the toolbar in the top right
  // corner.
  for (const Case& c : std::vector<Case>{{nullptr, {1244, 856, 36, 144}},
                                         {"{-50, -20}", {0, 0, 36, 144}},
                                         {"{5000, 9000}", {1244, 856, 36, 144}},
                                         {"{100, 200}", {100, 200, 36, 144}},
                                         {"{-5, 700.5}", {0, 700.5, 36, 144}},
                                         {"not a point", {0, 0, 36, 144}}}) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
    // Without this, toolbar() would hand back the toolbar of the row before, and the position
    // stored for this row would not be read.
    toolbar_.reset();
    if (c.stored != nullptr) {
      defaults_.set(shell::MainToolbar::kPositionKey, platform::PropertyValue(std::string(c.stored)));
    } else {
      // Makes the row independent of its place in the table, since an earlier row may have stored
      // a position.
      defaults_.remove(shell::MainToolbar::kPositionKey);
    }
    toolbar();
    EXPECT_EQ(frame(), c.expected);
  }
}

TEST_F(MainToolbarTest, AMoveIsStoredAndPulledBackInside) {
  toolbar().openMainToolbar();
  window().userSetFrame({1200, -30, 36, 144});
  // The stored text is the place the user chose, before the limits are applied; the window itself
  // is moved to y 0. The x of 1200 is below 1244 and stays.
  EXPECT_EQ(defaults_.textValue(shell::MainToolbar::kPositionKey), "{1200, -30}");
  EXPECT_EQ(frame(), (ViewRect{1200, 0, 36, 144}));
}

TEST_F(MainToolbarTest, AToolbarOnAMonitorThatGoesComesBackToTheMainScreen) {
  // The main screen lies right of a second one that holds the toolbar.
  const platform::ui::Screen main{{1280, 0, 1280, 1024}, {1280, 0, 1280, 1000}};
  // The main screen goes first in the list, although it lies to the right of the other one.
  toolkit_.setScreens({main, {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
  defaults_.set(shell::MainToolbar::kPositionKey, platform::PropertyValue(std::string("{100, 500}")));
  platform::NotificationCenter center;
  FakeCatalogue catalogue;
  // The registry's last service is a callback that positions the toolbar again; it is what brings
  // the toolbar back once the screens change. It goes through toolbar(), so the toolbar may be
  // built after the registry.
  shell::WindowRegistry registry({toolkit_, defaults_, center, catalogue, nullptr, nullptr, {},
                                  [this] { toolbar().positionMainToolbar(); }});
  toolbar().openMainToolbar();
  // An x of 100 is outside the main work area, which begins at 1280, yet the place is kept as long
  // as another screen covers it.
  EXPECT_EQ(frame(), (ViewRect{100, 500, 36, 144}));
  toolkit_.setScreens({main});  // the main screen's work area stays as it was
  // The clock has to move before the check, so that a reposition waiting on the loop gets its
  // turn.
  toolkit_.fakeLoop().advance(100ms);
  // Just x changes, from 100 to the main screen's left edge at 1280; y 500 lies between 0 and 1000
  // - 144 = 856 and is kept.
  EXPECT_EQ(frame(), (ViewRect{1280, 500, 36, 144}));
}

// Showing and hiding each have three effects that must agree: the window, the stored flag and the
// menu title. The title names what the next toggle will do, so a visible toolbar goes with "Hide
// Main Toolbar".
TEST_F(MainToolbarTest, ShowingAndHidingAreStoredAndNamedInTheMenu) {
  toolbar().openMainToolbar();
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(visible(), "YES");
  EXPECT_EQ(menuTitle_, "Hide Main Toolbar");
  // The close box hides it for good: "NO" keeps it hidden at the next start.
  window().performClose();
  EXPECT_FALSE(window().isVisible());
  // The window has to survive its close box, because the toggle below shows the same one again.
  EXPECT_FALSE(window().isClosed());
  EXPECT_EQ(visible(), "NO");
  EXPECT_EQ(menuTitle_, "Show Main Toolbar");
  toolbar().toggleMainToolbar();
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(visible(), "YES");
  toolbar().toggleMainToolbar();
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(visible(), "NO");
  EXPECT_EQ(menuTitle_, "Show Main Toolbar");
}

// Opening counts like the pointer leaving: full opacity for 20 s, then a fade of 2 s down to 0.6.
// The first check stops 1 ms before the fade, and 19999 + 2001 = 22000 ms lands on its end.
TEST_F(MainToolbarTest, TheToolbarFadesAfterThePointerLeavesAndReturnsAtOnce) {
  toolbar().openMainToolbar();
  toolkit_.fakeLoop().advance(19999ms);
  EXPECT_EQ(window().opacity(), 1.0);
  toolkit_.fakeLoop().advance(2001ms);  // 22 s: faded all the way
  EXPECT_DOUBLE_EQ(window().opacity(), 0.6);
  // The fade must stop its own timer when it is done; otherwise an idle toolbar would keep waking
  // the loop.
  EXPECT_EQ(toolkit_.fakeLoop().pendingTimers(), 0u);
  window().userMouseEntered();
  EXPECT_EQ(window().opacity(), 1.0);
  window().userMouseExited();
  // 21 s is the wait of 20 s and one of the two seconds of fading. The opacity is tested between
  // its two ends, not for an exact value, so the test does not depend on the size of the steps.
  toolkit_.fakeLoop().advance(21000ms);  // half-way through the fade
  EXPECT_LT(window().opacity(), 1.0);
  EXPECT_GT(window().opacity(), 0.6);
  // Coming back in the middle of a fade has to cancel the steps still to come as well as restore
  // the opacity; the long wait below would show a step that was missed.
  window().userMouseEntered();
  EXPECT_EQ(window().opacity(), 1.0);
  toolkit_.fakeLoop().advance(60000ms);  // no step was left behind
  EXPECT_EQ(window().opacity(), 1.0);
}

// A floating panel: however it is brought up or clicked, the window the
// user types in stays key.
TEST_F(MainToolbarTest, TheToolbarNeverTakesTheKeyboard) {
  // Another window is made key first; without it there would be no focus to lose and the checks at
  // the end would prove nothing.
  auto reading = toolkit_.makeWindow({"reading", "King James Version", {0, 0, 400, 300}});
  reading->makeKeyAndOrderFront();
  toolbar().openMainToolbar();
  // Asks for the keyboard outright, the strongest case: the panel comes to the front but the key
  // window stays the same.
  window().makeKeyAndOrderFront();
  window().fakeControl("mainToolbarHome").click({5, 5});
  EXPECT_EQ(actions_, (std::vector<std::string>{"openHomePage:"}));
  EXPECT_TRUE(reading->isKey());
  EXPECT_FALSE(window().isKey());
  EXPECT_TRUE(window().isVisible());
}

TEST_F(MainToolbarTest, ButtonsSendTheirActionsAndShowTheirKeys) {
  // Building the toolbar is enough here: its buttons can be found and clicked before the window is
  // opened.
  toolbar();
  auto& search = window().fakeControl("mainToolbarSearch");
  // The two signs are the Shift and Command symbols, so the tip spells the shortcut as a Mac menu
  // does.
  EXPECT_EQ(search.toolTip(), "Search (\u21e7\u2318S)");
  EXPECT_EQ(window().fakeControl("mainToolbarHome").toolTip(), "Home (\u21e7\u2318H)");
  EXPECT_EQ(search.image(), std::filesystem::path("/images/Search.png"));
  search.click({5, 5});
  window().fakeControl("mainToolbarMyLibrary").click({5, 5});
  EXPECT_EQ(actions_, (std::vector<std::string>{"openSearch:", "openMyLibrary:"}));
}

// A job whose status the test sets.
class TestJob : public shell::JobCallback {
 public:
  std::int32_t jobStatus() const override { return status; }
  // Counts each request, refused ones included, so that aborts == 0 proves nobody asked. A job
  // that is no longer running keeps its result and answers false.
  bool abortJob() override {
    ++aborts;
    if (status != kRunning) return false;
    status = kCancelled;
    return true;
  }
  std::int32_t status = kRunning;
  int aborts = 0;
};

class ProgressPanelTest : public ::testing::Test {
 protected:
  ProgressPanelTest() { toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}}); }
  // Looks for an exact line in the toolkit's record of events. The start and stop of a modal
  // session are checked this way, as they are over by the time the panel call returns.
  bool traced(const std::string& line) {
    const auto& trace = toolkit_.trace();
    return std::find(trace.begin(), trace.end(), line) != trace.end();
  }
  platform::ui::FakeToolkit toolkit_;
  // Takes the toolkit by reference, so it is declared after it and goes away before it.
  shell::SystemProgressPanel panel_{toolkit_};
  std::shared_ptr<TestJob> job_ = std::make_shared<TestJob>();
};

TEST_F(ProgressPanelTest, CancelAbortsTheJob) {
  bool displayingMeanwhile = false;
  // Displaying the panel blocks until the job is over, so what the user does meanwhile must be put
  // on the fake clock beforehand. The window is looked up inside the callback because the panel
  // makes it no earlier than the display call.
  toolkit_.fakeLoop().after(350ms, [&] {
    displayingMeanwhile = panel_.isDisplayingSystemProgress();
    toolkit_.window("systemProgressPanel").fakeControl("cancelButton").click({1, 1});
  });
  panel_.displaySystemProgressPanel(job_);
  // Proves that the callback ran while the panel was up; without it the checks below could not
  // tell a cancel from a panel that returned at once.
  EXPECT_TRUE(displayingMeanwhile);
  EXPECT_FALSE(panel_.isDisplayingSystemProgress());
  EXPECT_EQ(job_->status, shell::JobCallback::kCancelled);
  EXPECT_TRUE(traced("systemProgressPanel modal stop"));
  EXPECT_FALSE(toolkit_.window("systemProgressPanel").isVisible());
  EXPECT_EQ(toolkit_.modalWindow(), nullptr);
}

TEST_F(ProgressPanelTest, AJobThatFinishesClosesThePanelWithoutAbort) {
  // The job merely changes its status and tells no one, so the panel has to find out by asking the
  // job again while its loop runs.
  toolkit_.fakeLoop().after(450ms, [&] { job_->status = shell::JobCallback::kSucceeded; });
  panel_.displaySystemProgressPanel(job_);
  EXPECT_EQ(job_->aborts, 0);
  EXPECT_EQ(job_->status, shell::JobCallback::kSucceeded);
  EXPECT_FALSE(panel_.isDisplayingSystemProgress());
  EXPECT_FALSE(toolkit_.window("systemProgressPanel").isVisible());
  // The owner's abortModal ends it the same way.
  auto second = std::make_shared<TestJob>();
  // Ends the panel and leaves the job alone: it is still running afterwards and no abort was asked
  // for.
  toolkit_.fakeLoop().after(150ms, [&] { panel_.abortModal(); });
  panel_.displaySystemProgressPanel(second);
  EXPECT_EQ(second->aborts, 0);
  EXPECT_EQ(second->status, shell::JobCallback::kRunning);
}

TEST_F(ProgressPanelTest, AJobThatEndedBeforeThePanelNeverShowsIt) {
  job_->status = shell::JobCallback::kSucceeded;
  panel_.displaySystemProgressPanel(job_);
  // A clock still at zero shows that the loop was not entered at all, and the null window that
  // nothing was built for a job already over.
  EXPECT_EQ(toolkit_.fakeLoop().now(), 0ms);
  EXPECT_EQ(panel_.window(), nullptr);
  EXPECT_FALSE(traced("systemProgressPanel modal begin"));
  EXPECT_EQ(job_->aborts, 0);
}

// The executor shows the panel 3 s into a WordLink job; the panel's own loop
// keeps the clock and the job's timers going until the job ends.
class ProgressFromTheExecutorTest : public ExecutorFixture {};

TEST_F(ProgressFromTheExecutorTest, TheExecutorsPanelEndsWithTheJob) {
  shell::SystemProgressPanel panel(toolkit_);
  shell::VApplicationState executor({toolkit_.fakeLoop(), *registry_, *frontendCatalogue_, &panel});
  auto job = std::make_shared<TestJob>();
  executor.startSystemProgressTimer(job);
  bool shownAtFinish = false;
  // The panel comes up at 3 s and the job ends at 4.5 s, so the callback finds it displayed for
  // 1.5 s.
  toolkit_.fakeLoop().after(4500ms, [&] {
    shownAtFinish = panel.isDisplayingSystemProgress();
    job->status = shell::JobCallback::kSucceeded;
  });
  // The panel's loop runs inside this call and moves the same clock. The last check makes sure
  // that the time spent in there is counted once: the clock ends at 10 s, not later.
  toolkit_.fakeLoop().advance(10s);
  EXPECT_TRUE(shownAtFinish);
  EXPECT_FALSE(panel.isDisplayingSystemProgress());
  EXPECT_EQ(job->aborts, 0);
  EXPECT_EQ(toolkit_.fakeLoop().now(), 10s);
}

TEST(AboutWindowTest, TheMakersLinkRunsItsReportAndWebAddressesOpenInTheBrowser) {
  platform::ui::FakeToolkit toolkit;
  toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
  ScriptedExecutor executor;
  shell::AboutWindow about({toolkit, executor, "1.0 (7)"});
  about.initializeAboutWindow();
  about.openAboutWindow();
  FakeWindow& window = toolkit.window("aboutWindow");
  EXPECT_TRUE(window.isKey());
  // Centred in the work area: x is (1280 - 420) / 2 = 430, y is 40 + (960 - 300) / 2 = 370.
  EXPECT_EQ(window.frame(), (ViewRect{430, 370, 420, 300}));
  auto& text = window.fakeControl("aboutDetailText");
  // Stops the test here if the count is wrong, because the lines below reach for the first and the
  // third run.
  ASSERT_EQ(text.runs().size(), 3u);
  EXPECT_EQ(text.runs()[0].text, "Vestamar ZKT 1.0 (7)\n\n");
  // No stand-in address: the project has none of its own yet.
  for (const auto& run : text.runs()) EXPECT_EQ(run.link.find("example"), std::string::npos) << run.link;
  // The third run carries a command, not a web address, so it goes to the executor and leaves the
  // browser alone.
  text.clickRun(2);
  EXPECT_EQ(executor.commands, std::vector<std::string>{"report|name=CompanyInfo|company=vestamar"});
  EXPECT_TRUE(about.clickedOnLink("https://www.debian.org/"));
  EXPECT_EQ(toolkit.openedAddresses(), std::vector<std::string>{"https://www.debian.org/"});
  EXPECT_EQ(executor.commands.size(), 1u) << "a web address is no command";
  window.performClose();  // hidden, made once
  EXPECT_FALSE(window.isClosed());
}

// Like a GNOME dialog: a Close button, and Escape closes it; either only
// hides the window, which opens again as it was.
TEST(AboutWindowTest, CloseButtonAndEscapeHideIt) {
  platform::ui::FakeToolkit toolkit;
  toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
  ScriptedExecutor executor;
  shell::AboutWindow about({toolkit, executor, "1.0 (7)"});
  about.openAboutWindow();
  // This reference is used across two hidings and reopenings, which works because the window is
  // hidden and not destroyed. Opening alone is enough to build it; there is no separate initialize
  // call here.
  FakeWindow& window = toolkit.window("aboutWindow");
  ASSERT_TRUE(window.isVisible());
  window.fakeControl(shell::AboutWindow::kCloseButtonId).click({1, 1});
  EXPECT_FALSE(window.isVisible());
  about.openAboutWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.pressEscape());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isClosed());
  about.openAboutWindow();
  EXPECT_TRUE(window.isKey());
}

TEST(CommandInjectorTest, TheTextRunsAsTheUsersOwnAndTheAnswerShows) {
  platform::ui::FakeToolkit toolkit;
  ScriptedExecutor executor;
  shell::CommandInjector injector(toolkit, executor);
  injector.bringWindowToFront();
  FakeWindow& window = toolkit.window("commandInjector");
  window.fakeControl("injectButton").click({1, 1});  // nothing typed: nothing run
  EXPECT_TRUE(executor.commands.empty());
  window.fakeControl("inField").type("native|name=x");
  window.fakeControl("injectButton").click({1, 1});
  EXPECT_EQ(window.fakeControl("outField").text(), "YES");
  executor.answer = false;
  window.fakeControl("inField").type("nonsense");
  // Called directly in place of a click: the button and this method must lead to the same run and
  // the same answer.
  injector.inject();
  EXPECT_EQ(window.fakeControl("outField").text(), "NO");
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"native|name=x", "nonsense"}));

  // Return in the field runs it too; Escape is not the field's to take, and
  // Return in an empty field runs nothing.
  executor.answer = true;
  window.fakeControl("inField").type("report|name=x");
  EXPECT_FALSE(window.fakeControl("inField").command("cancelOperation"));
  EXPECT_EQ(executor.commands.size(), 2u);
  EXPECT_TRUE(window.fakeControl("inField").command("insertNewline"));
  EXPECT_EQ(window.fakeControl("outField").text(), "YES");
  // Return is still taken by the empty field, hence the true result, but the list stays at three
  // commands.
  window.fakeControl("inField").type("");
  EXPECT_TRUE(window.fakeControl("inField").command("insertNewline"));
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"native|name=x", "nonsense", "report|name=x"}));
}

// Reads "John 3:16" as "bible" only and renders that verse in each style;
// anything else gets the stand-in answers of the bridge.
class VerseDataTypes final : public bridge::DataTypeManager {
 public:
  // Notes the call before deciding, so a test can also see requests that were not understood. The
  // score is 97 for the one verse it knows and 0 with the input handed back for the rest.
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override {
    calls.push_back("parse " + dataType + "|" + input + "|" + language);
    if (dataType == "bible" && input == "John 3:16" && language == "en") return {"bible.43.3.16", 97};
    return {input, 0};
  }
  // The style arrives as the tester sends it, so "browse" gives "John 3:16 (browse)" and a style
  // in capitals would show up in the result. An unknown reference comes back unchanged.
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    calls.push_back("render " + reference + "|" + language + "|" + style);
    if (reference != "bible.43.3.16") return reference;
    return style == "long" ? "John 3:16" : style == "short" ? "Jn 3:16" : "John 3:16 (" + style + ")";
  }
  // Fixed answers that the interface demands; they are not noted in calls.
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

  std::vector<std::string> calls;
};

class DataTypeTesterTest : public ::testing::Test {
 protected:
  DataTypeTesterTest() { toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}}); }
  // The shared tester holds on to the toolkit it was made with. It is released in the destructor's
  // body, which runs before the members go, so it does not outlive toolkit_ and the next test
  // starts with a tester of its own.
  ~DataTypeTesterTest() override { shell::VDataTypeTester::releaseSharedInstance(); }

  shell::VDataTypeTester& tester() { return shell::VDataTypeTester::sharedInstance(toolkit_); }
  FakeWindow& window() { return toolkit_.window("dataTypeTester"); }
  platform::ui::FakeControl& field(const char* name) { return window().fakeControl(name); }
  // Fills all three fields each time, so nothing typed by an earlier call is left over.
  void parse(const char* input, const char* dataType, const char* language) {
    field("parseString").type(input);
    field("parseDataType").type(dataType);
    field("parseLang").type(language);
    field("parseButton").click({1, 1});
  }

  platform::ui::FakeToolkit toolkit_;
  VerseDataTypes dataTypes_;
};

TEST_F(DataTypeTesterTest, OneTesterCentredInFrontWithItsTwoTabs) {
  shell::VDataTypeTester& first = tester();
  platform::ui::FakeToolkit other;
  // The toolkit argument counts just for the request that creates the tester; this second one is
  // ignored.
  EXPECT_EQ(&shell::VDataTypeTester::sharedInstance(other), &first) << "a second request finds the same tester";
  EXPECT_EQ(shell::VDataTypeTester::existingInstance(), &first);
  first.bringWindowToFront();
  EXPECT_TRUE(window().isKey());
  // Centred like the about window: (1280 - 460) / 2 = 410 and 40 + (960 - 250) / 2 = 395.
  EXPECT_EQ(window().frame(), (ViewRect{410, 395, 460, 250}));
  EXPECT_EQ(field("tabView").selectedTab(), 0);
  field("tabView").selectTab(1);
  EXPECT_EQ(field("tabView").selectedTab(), 1);
  field("tabView").selectTab(2);
  EXPECT_EQ(field("tabView").selectedTab(), 1) << "no third tab";
  EXPECT_EQ(field("renderStyle").rows(), (std::vector<std::string>{"Long", "Short", "Display", "Browse"}));
  EXPECT_EQ(field("renderStyle").text(), "Long");

  // Closing hides it; the next request shows the same window.
  window().performClose();
  EXPECT_FALSE(window().isClosed());
  EXPECT_FALSE(window().isVisible());
  tester().bringWindowToFront();
  EXPECT_TRUE(window().isVisible());
}

TEST_F(DataTypeTesterTest, ParseShowsTheReferenceAndItsScore) {
  // The tester is given a toolkit and nothing else, so it reaches the data types through this
  // registration, which has to last until the final parse.
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes_);
  // Called for its effect: the window must exist before field() can find a control in it.
  tester();
  parse("John 3:16", "bible", "en");
  EXPECT_EQ(field("parseResult").text(), "bible.43.3.16");
  EXPECT_EQ(field("parseScore").text(), "97");

  // An empty field clears the results and asks nothing.
  struct Case {
    const char* input;
    const char* dataType;
    const char* language;
  };
  // The first row wipes the results of the parse above. The other two begin with empty results, so
  // for them the proof is the call list below, which still holds the one earlier request.
  for (const Case& c : {Case{"John 3:16", "bible", ""}, Case{"", "bible", "en"}, Case{"John 3:16", "", "en"}}) {
    parse(c.input, c.dataType, c.language);
    EXPECT_EQ(field("parseResult").text(), "");
    EXPECT_EQ(field("parseScore").text(), "");
  }
  EXPECT_EQ(dataTypes_.calls, std::vector<std::string>{"parse bible|John 3:16|en"});

  // Return in a field parses too.
  field("parseString").type("xyzzy");
  field("parseDataType").type("bible");
  field("parseLang").type("en");
  EXPECT_TRUE(field("parseLang").command("insertNewline"));
  EXPECT_EQ(field("parseResult").text(), "xyzzy");
  // A zero score is shown as "0", which keeps a text that was not understood apart from the
  // cleared fields of the rows above.
  EXPECT_EQ(field("parseScore").text(), "0");
}

// The bridge's own stand-in: a text nothing reads shows itself with score 0.
TEST_F(DataTypeTesterTest, AnUnreadTextShowsItselfWithScoreZero) {
  bridge::DataTypeManagerBridge standIn(std::make_shared<bridge::VDataTypeManager>(nullptr));
  frontend::Registration<bridge::DataTypeManager> registered(standIn);
  tester();
  parse("no such verse", "bible", "en");
  EXPECT_EQ(field("parseResult").text(), "no such verse");
  EXPECT_EQ(field("parseScore").text(), "0");
}

TEST_F(DataTypeTesterTest, RenderUsesTheChosenStyleInLowerCase) {
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes_);
  tester();
  field("renderReference").type("bible.43.3.16");
  field("renderLang").type("en");
  field("renderButton").click({1, 1});
  EXPECT_EQ(field("renderResult").text(), "John 3:16");
  // Choosing an item belongs to the combo box and not to the general fake control, hence the cast;
  // it relies on "renderStyle" being a combo box. Item 1 is "Short" and item 3 is "Browse".
  auto& styles = static_cast<platform::ui::FakeComboBox&>(field("renderStyle"));
  styles.chooseItem(1);
  field("renderButton").click({1, 1});
  EXPECT_EQ(field("renderResult").text(), "Jn 3:16");
  styles.chooseItem(3);
  EXPECT_TRUE(field("renderLang").command("insertNewline"));
  EXPECT_EQ(field("renderResult").text(), "John 3:16 (browse)");

  // An empty language is enough to clear the result, though the reference is still filled in; the
  // call list below stays at three.
  field("renderLang").type("");
  field("renderButton").click({1, 1});
  EXPECT_EQ(field("renderResult").text(), "") << "cleared, and nothing asked";
  EXPECT_EQ(dataTypes_.calls, (std::vector<std::string>{"render bible.43.3.16|en|long", "render bible.43.3.16|en|short",
                                                        "render bible.43.3.16|en|browse"}));
}

}  // namespace
}  // namespace vestamar::test

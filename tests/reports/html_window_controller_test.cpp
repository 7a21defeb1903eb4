// The report window base over the fake toolkit, its fake web view and clock,
// with the contract page's scripts: zoom per report, progress, closing,
// workspace entries, bookmarks, the visual cue, main-window changes, the
// work area, `external` and the calls into the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/script_windows.h"
#include "core/log/log.h"
#include "environment/shipped_system_data.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "frontend/zoom_steps.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "platform/user_defaults.h"
#include "platform/web/fake/fake_page_host.h"
#include "platform/web/page_host.h"
#include "reports/contract_report.h"
#include "support/captured_log.h"
#include "support/temp_home.h"

namespace reports_window_test {

namespace fs = std::filesystem;
using platform::ScriptValue;
using platform::ViewPoint;
using platform::ViewRect;
using reports::VHTMLWindowController;
using vestamar::test::ContractReport;

// The cue as the shell would show it, recording where.
class RecordingCue final : public shell::VisualCue {
 public:
  // Keeps a reference to the fixture's list, so the fixture must outlive the cue. Sharing one list
  // with the service callbacks puts the cue's events in sequence with theirs.
  explicit RecordingCue(std::vector<std::string>& events) : events_(events) {}
  void setCueType(const std::string& type) override { events_.push_back("cue type " + type); }
  void orderFrontAtPoint(ViewPoint point, platform::ui::Window*) override {
    // Coordinates are cut to whole numbers, so 12.9 is recorded as 12. Expected texts have to
    // apply the same cast, as the cue test does.
    events_.push_back("cue at " + std::to_string(static_cast<int>(point.x)) + " " +
                      std::to_string(static_cast<int>(point.y)));
  }

 private:
  std::vector<std::string>& events_;
};

class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

// Four different values, so that a mixed-up side or coordinate shows. The workspace and work-area
// tests calculate from them.
constexpr ViewRect kPlacedFrame{100, 50, 640, 560};

class ReportWindow : public ::testing::Test {
 protected:
  // A new contract window for the report name, its page loaded, registered
  // as "window7".
  std::shared_ptr<ContractReport> open(bool load = true) {
    // Each callback notes what it was asked in events_ under a word of its own, so a test can
    // compare both the content and the order. They capture this, and a window must therefore not
    // use them after the fixture is gone.
    reports::ReportServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults_;
    services.notifications = &notifications_;
    services.application = [this] { return application_.get(); };
    services.frameRectForWindow = [](int) { return kPlacedFrame; };
    services.reviseWindowFrame = [this](const ViewRect& frame, int type) {
      events_.push_back("revise for type " + std::to_string(type));
      // Moves and shrinks the frame by four different amounts, so the result can only come from
      // here: 100,50,640,560 becomes 110,70,600,530.
      return ViewRect{frame.x + 10, frame.y + 20, frame.width - 40, frame.height - 30};
    };
    services.removeWindowController = [this](const std::string& key) {
      events_.push_back("remove " + key);
      // An empty std::function throws when called, hence the check. The hook runs in the middle of
      // closing, right after the removal is noted, which lets a test look at the page at exactly
      // that moment.
      if (onRemove_) onRemove_();
    };
    services.executeCommandString = [this](const std::string& command) { events_.push_back("run " + command); };
    services.clearPreviousAndNextSubmenus = [this] { events_.push_back("clear submenus"); };
    services.makeVisualCue = [this] { return std::make_unique<RecordingCue>(events_); };
    services.setBookmark = [this](int tag, const std::string& title, const std::string& command) {
      events_.push_back("bookmark " + std::to_string(tag) + " " + title + " " + command);
    };
    services.addFavorite = [this](const std::string& title, const std::string& command) {
      events_.push_back("favourite " + title + " " + command);
    };
    // Menu commands arrive as parsed parameters, not as a string, and are noted with "execute"
    // where executeCommandString notes "run". The two routes can thus be told apart in events_.
    services.contextMenu.executeCommand = [this](const shell::VVestamarParameters& command) {
      events_.push_back("execute " + command.render());
    };
    auto report = std::make_shared<ContractReport>(
        services, std::make_shared<bridge::VReport>(ContractReport::kReportName, ContractReport::kPagePath),
        shell::VVestamarParameters("report|name=ReportContract|ref=bible.43.3.16"), 2,
        vestamar::test::ContractPageScripts(vestamar::test::ShippedSystemData() / "Shell",
                                            fs::path(VESTAMAR_TEST_DATA_DIR) / "shell"));
    // The key comes before the load because the page's scripts can read it as external.Name as
    // soon as they run. The 2 passed to the constructor is the window type that reaches
    // reviseWindowFrame.
    report->setWindowKey("window7");
    if (load) report->loadPage();
    return report;
  }

  // Dereferences the engine without a check, so it may be used only while the window has a page.
  // Tests that look at the page after closing take the reference first and stop using it once the
  // loop has turned.
  platform::ScriptEngine& engine(VHTMLWindowController& report) { return *report.webView()->scriptEngine(); }
  // Runs a statement of the page.
  void page(VHTMLWindowController& report, const std::string& source) {
    // ASSERT returns from this helper only. A failed statement marks the test as failed, but the
    // calling test goes on with its next line.
    const platform::ScriptResult result = engine(report).evaluate(source, "test.js");
    ASSERT_FALSE(result.failed()) << source << ": " << result.failure().message;
  }
  std::string pageText(VHTMLWindowController& report, const std::string& source) {
    const platform::ScriptResult result = engine(report).evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << result.failure().message;
    return result.value().asString();
  }
  std::string calls(VHTMLWindowController& report) { return pageText(report, "Contract.callsText()"); }
  std::shared_ptr<bridge::UserPreferences> zoomPreferences() {
    // Goes through the application under the same path constant that the controller defines, so a
    // value stored here is one the window finds, and what the window stores can be read back.
    return application_->userPreferences(VHTMLWindowController::kZoomPreferencesPath);
  }
  void storeZoom(const std::string& value) {
    zoomPreferences()->setValue(ContractReport::kReportName, VHTMLWindowController::kZoomValueName, value);
  }
  platform::ui::FakeControl& control(const char* identifier) {
    return toolkit_.window(VHTMLWindowController::kWindowId).fakeControl(identifier);
  }
  // Only the fake loop's clock moves, so delays such as the 100 milliseconds of the stop button
  // are tested to the millisecond without waiting.
  void advance(int milliseconds) { toolkit_.fakeLoop().advance(std::chrono::milliseconds(milliseconds)); }

  // Members are built in this order and destroyed in reverse. The defaults file needs the folder
  // of home_, and application_ is created from the toolkit's loop, the defaults and the
  // neighbours, so these have to stay above it.
  vestamar::test::TempHome home_;
  platform::ui::FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  Neighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_ =
      bridge::VApplication::create(toolkit_.loop(), defaults_, neighbours_);
  std::vector<std::string> events_;
  std::function<void()> onRemove_;
};

// ---- Creation

TEST_F(ReportWindow, IsBuiltPlacedAndHiddenWithItsPartsAndRootsOnLoad) {
  auto report = open(false);
  platform::ui::FakeWindow& window = toolkit_.window(VHTMLWindowController::kWindowId);
  EXPECT_EQ(window.frame(), kPlacedFrame);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(report->windowKind(), frontend::WindowKind::kReportBase);
  EXPECT_EQ(report->typeString(), "report");
  for (const char* hidden : {VHTMLWindowController::kProgressId, VHTMLWindowController::kStopId,
                             VHTMLWindowController::kPauseId}) {
    EXPECT_TRUE(control(hidden).isHidden()) << hidden;
  }
  EXPECT_EQ(control(VHTMLWindowController::kStatusId).text(), "");
  EXPECT_FALSE(report->pageReady());
  EXPECT_EQ(report->webView()->uri(), "");  // no page until the subclass loads one

  report->loadPage();
  EXPECT_EQ(report->webView()->uri(), "vshell:///Tests/contract.html");
  ASSERT_TRUE(report->pageReady());
  // GoogleTest evaluates the streamed part only when the expectation fails, so front() is never
  // called on an empty list.
  EXPECT_TRUE(report->scriptFailures.empty()) << report->scriptFailures.front();
  EXPECT_EQ(pageText(*report, "typeof ActiveXObject + ' ' + typeof Application.CreateParameters + ' ' + external.Name"),
            "function function window7");
  // The ref value comes from the command the window was built with. Parent leads back to the same
  // window, so both names are equal.
  EXPECT_EQ(pageText(*report, "external.Report.Name + ' ' + external.Parameters.Value('ref') + ' ' + "
                              "(external.Parent.Name === external.Name) + ' ' + external.Type"),
            "ReportContract bible.43.3.16 true report");
  // Each load sets the roots again.
  report->webView()->reload();
  EXPECT_EQ(pageText(*report, "external.Name + ' ' + typeof Contract"), "window7 object");
}

// ---- Zoom

TEST_F(ReportWindow, ZoomStepsToTheBoundsAndThenDisablesTheStep) {
  // The stored text is what an earlier session or a page left behind. The tag is either one of the
  // two step tags or a percentage to set directly, such as 150.
  struct Case {
    const char* stored;
    int tag;
    int zoom;
    bool inEnabled;
    bool outEnabled;
  };
  const Case cases[] = {
      {"300", frontend::kZoomInTag, 400, false, true},  {"400", frontend::kZoomOutTag, 300, true, true},
      {"250", frontend::kZoomOutTag, 200, true, true},  {"75", frontend::kZoomOutTag, 50, true, false},
      {"100", 150, 150, true, true},                    {"150%", frontend::kZoomInTag, 175, true, true},
      // Stored by a page out of bounds: held to them when applied and stepped.
      {"5000", frontend::kZoomOutTag, 300, true, true}, {"-20", frontend::kZoomInTag, 75, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " tag " + std::to_string(c.tag));
    // Stored before opening, because the window applies the saved zoom as its page loads.
    storeZoom(c.stored);
    auto report = open();
    report->performSetScale(c.tag);
    // A step starts from the value held to the bounds, not from the raw one. 5000 counts as 400,
    // so one step out gives 300; -20 counts as 50, so one step in gives 75.
    EXPECT_EQ(report->zoomFactor(), c.zoom);
    // The view takes a factor where the window keeps a percentage: 175 becomes 1.75. The
    // comparison is made in float because the division is.
    EXPECT_FLOAT_EQ(static_cast<float>(report->webView()->textZoom()), c.zoom / 100.0f);
    // The new value is written back at once as a plain number. A stored "150%" stepped in
    // therefore reads "175", without the sign.
    EXPECT_EQ(zoomPreferences()->getValue(ContractReport::kReportName, "Zoom", ""), std::to_string(c.zoom));
    auto in = platform::ui::MenuEntry::item("ZoomIn", "Zoom In", "performSetScale:", {}, 0, frontend::kZoomInTag);
    auto out = platform::ui::MenuEntry::item("ZoomOut", "Zoom Out", "performSetScale:", {}, 0, frontend::kZoomOutTag);
    auto at = platform::ui::MenuEntry::item("Scale", "Scale", "performSetScale:", {}, 0, c.zoom);
    // At 400 the step in is disabled and at 50 the step out, while every value between leaves both
    // enabled.
    EXPECT_EQ(report->validateMenuItem(in), c.inEnabled);
    EXPECT_EQ(report->validateMenuItem(out), c.outEnabled);
    EXPECT_TRUE(report->validateMenuItem(at));
    // Validation also writes to the entry: the one whose tag equals the current zoom gets the
    // check mark. That is why the entries are variables and not temporaries.
    EXPECT_EQ(at.state, platform::ui::MenuState::kOn);
    report->window()->close();
  }
}

TEST_F(ReportWindow, StoredZoomsOutOfBoundsApplyAtTheBounds) {
  struct Case {
    const char* stored;
    double shown;
  };
  // A number outside the range goes to the nearer bound, 50 or 400 percent. Text that is no number
  // at all gives 100 percent instead of a bound.
  const Case cases[] = {{"-20", 0.5}, {"5000", 4.0}, {"125", 1.25}, {"junk", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    storeZoom(c.stored);
    auto report = open();
    EXPECT_DOUBLE_EQ(report->webView()->textZoom(), c.shown);
    report->window()->close();
  }
}

TEST_F(ReportWindow, WithoutAStoredZoomTheDefaultAppliesAsTheUserChose) {
  defaults_.set("DefaultZoom", std::string("150%"));
  // With this switch on, the 150 percent default is kept from a report that has no zoom of its
  // own, so the page opens at 1.0 and the factor stays 0.
  defaults_.set("UseDefaultZoomOnlyWithResources", true);
  auto report = open();
  EXPECT_EQ(report->zoomFactor(), 0);
  EXPECT_DOUBLE_EQ(report->webView()->textZoom(), 1.0);
  // Choosing the default explicitly overrides the switch for this window. A missing tag is treated
  // like 0, and "0" is what gets stored, not 150, so a later change of the default still applies.
  report->performSetScale(0);  // "default" shows the default at once
  EXPECT_DOUBLE_EQ(report->webView()->textZoom(), 1.5);
  report->performSetScale(std::nullopt);  // a sender that is no menu item
  EXPECT_EQ(zoomPreferences()->getValue(ContractReport::kReportName, "Zoom", ""), "0");

  // Another window of the report changed the stored zoom; the notification
  // applies it here and leaves this window's own factor.
  storeZoom("200");
  notifications_.post({.name = "VZoomSettingsChanged"});
  EXPECT_DOUBLE_EQ(report->webView()->textZoom(), 2.0);
  EXPECT_EQ(report->zoomFactor(), 0);

  // With the switch off, a stored "0" makes the next window open at the default, 1.5. The same
  // stored value would give 1.0 with the switch on.
  defaults_.set("UseDefaultZoomOnlyWithResources", false);
  storeZoom("0");
  auto second = open();
  EXPECT_DOUBLE_EQ(second->webView()->textZoom(), 1.5);
}

// ---- Link command, bookmarks, favourites, workspaces

TEST_F(ReportWindow, OnlyANonEmptyLinkCommandMakesBookmarksFavouritesAndWorkspaceEntries) {
  auto report = open();
  report->window()->setMiniaturized(true);
  struct Case {
    const char* setter;  // the page's answer
    // What the window must make of the page's answer. The number 7 counts as no link just like the
    // empty string: only a text with content is accepted.
    std::optional<std::string> link;
  };
  const Case cases[] = {
      {"Contract.setLinkCommand('')", std::nullopt},
      {"Contract.setLinkCommand(7)", std::nullopt},
      {"Contract.setLinkCommand('report|name=ReportContract|ref=bible.1.1.1')", "report|name=ReportContract|ref=bible.1.1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setter);
    events_.clear();
    page(*report, c.setter);
    report->setAsBookmark(3);
    report->addToFavorites();
    const frontend::WorkspaceProperties entry = report->getWorkspaceProperties();
    EXPECT_EQ(entry.at("Type"), "report");
    EXPECT_EQ(entry.at("OriginX"), "100");
    EXPECT_EQ(entry.at("Height"), "560");
    EXPECT_EQ(entry.at("Miniaturized"), "yes");
    EXPECT_EQ(entry.at("Zoomed"), "no");
    if (c.link) {
      EXPECT_EQ(entry.at("LinkCommand"), *c.link);
      EXPECT_EQ(events_, (std::vector<std::string>{"bookmark 3 Contract " + *c.link, "favourite Contract " + *c.link}));
    } else {
      // Without a link the entry keeps its type and frame and merely lacks this key, while the
      // bookmark and the favourite are not made at all.
      EXPECT_EQ(entry.count("LinkCommand"), 0u);
      EXPECT_TRUE(events_.empty());
    }
  }
  // An entry read back; a damaged number or a size below 1 keeps the
  // window's own value, never reaching the toolkit as it stands.
  const ViewRect opened = report->window()->frame();
  // Each field is judged alone: 30 and 700 are taken, while "nan" and "1e999", which is too large
  // for a double, leave y and the height as they were.
  report->setWorkspaceProperties({{"OriginX", "30"}, {"OriginY", "nan"}, {"Width", "700"}, {"Height", "1e999"},
                                  {"Zoomed", "yes"}});
  EXPECT_EQ(report->window()->frame(), (ViewRect{30, opened.y, 700, opened.height}));
  // Refused values keep the current frame and not the one the window opened with, so x stays 30
  // and the width 700 from the entry before. Zoomed is not mentioned this time and stays on.
  report->setWorkspaceProperties({{"OriginX", "inf"}, {"Width", "0.5"}, {"Height", "-5"}});
  EXPECT_EQ(report->window()->frame(), (ViewRect{30, opened.y, 700, opened.height}));
  EXPECT_TRUE(report->window()->isZoomed());
}

TEST_F(ReportWindow, APageWithoutTheContractGivesNothingAndNothingFails) {
  auto report = open();
  // Tries two ways of lacking the contract: UI is missing altogether, and ReportUI exists but has
  // no functions. Neither may turn into a script error that reaches the caller.
  page(*report, "UI = undefined; ReportUI = {};");
  EXPECT_EQ(report->queryActionText("Title"), "");
  EXPECT_EQ(report->getLinkCommand(), "");
  // No answer is a third state beside true and false, so a caller can tell a silent page from one
  // that disables the action.
  EXPECT_EQ(report->page().isActionEnabled("Print"), std::nullopt);
  EXPECT_TRUE(report->page().queryActionObject("Versions").empty());
  report->setAsBookmark(1);
  EXPECT_TRUE(events_.empty());
}

// ---- Calls into the page

TEST_F(ReportWindow, TheFiveCallsReachThePageWithTheirArgumentsAndAnswersComeBack) {
  auto report = open();
  page(*report,
       "Contract.setText('Title', 'Passage Guide');"
       "Contract.setList('Versions', ['KJV', 'WEB', 3, 'ASV']);"
       "Contract.setEnabled('Print', 'yes');"
       "Contract.setEnabled('Copy', 0);"
       "Contract.setLinkCommand('report|name=ReportContract');");
  report->page().executeAction("Refresh:now");
  EXPECT_EQ(report->page().queryActionText("Title"), "Passage Guide");
  const std::vector<ScriptValue> versions = report->page().queryActionObject("Versions");
  ASSERT_EQ(versions.size(), 2u);  // read until an element of another kind
  EXPECT_EQ(versions[1].asString(), "WEB");
  // The expected kind applies from the first element. Asked for numbers, the list stops at 'KJV'
  // and gives nothing, even though it holds a 3 further on.
  EXPECT_EQ(report->page().queryActionObject("Versions", platform::ScriptValueKind::Number).size(), 0u);
  // The page's answer goes by script truthiness: the text 'yes' counts as enabled and the number 0
  // as disabled.
  EXPECT_EQ(report->page().isActionEnabled("Print"), true);
  EXPECT_EQ(report->page().isActionEnabled("Copy"), false);
  EXPECT_EQ(report->getLinkCommand(), "report|name=ReportContract");
  EXPECT_EQ(calls(*report),
            "UI.OnExecuteAction(Refresh:now)\nUI.OnQueryActionText(Title)\nUI.OnQueryActionObject(Versions)\n"
            "UI.OnQueryActionObject(Versions)\nUI.OnIsActionEnabled(Print)\nUI.OnIsActionEnabled(Copy)\n"
            "ReportUI.OnGetLinkCommand()");
}

TEST_F(ReportWindow, ActionsReachThePageAsTheyAreWhateverTheyHold) {
  auto report = open();
  // Holds both kinds of quote, a backslash and a closing script tag. If the action were pasted
  // into script source, one of them would end the literal and the note call could run, which would
  // show in calls.
  const std::string hostile = "ActiveCollection:My \"best\" 'books' \\ </script><script>Contract.note('ran')";
  // The handler is registered for the part before the colon and returns the action whole. The
  // answer can thus be compared with the text that was sent.
  page(*report, "UI.onText('ActiveCollection', function (argument, action) { return action; });");
  report->page().executeAction(hostile);
  EXPECT_EQ(report->queryActionText(hostile), hostile);
  EXPECT_EQ(calls(*report), "UI.OnExecuteAction(" + hostile + ")\nUI.OnQueryActionText(" + hostile + ")");
}

TEST_F(ReportWindow, CallsNestBothWays) {
  auto report = open();
  // To answer whether Print is enabled, the page asks the window for the Title, and the window
  // calls into the page again. The outer call must survive the inner one, and the recorded order
  // shows the nesting.
  page(*report, "Contract.setText('Title', 'Nested'); Contract.setEnabledAsking('Print', 'Title');");
  EXPECT_EQ(report->page().isActionEnabled("Print"), true);
  EXPECT_EQ(calls(*report), "UI.OnIsActionEnabled(Print)\nUI.OnQueryActionText(Title)\nanswer Nested");
}

TEST_F(ReportWindow, BeforeThePageIsReadyEveryCallAnswersNone) {
  auto report = open(false);
  EXPECT_EQ(report->queryActionText("Title"), "");
  EXPECT_EQ(report->page().isActionEnabled("Print"), std::nullopt);
  EXPECT_EQ(report->getLinkCommand(), "");
  EXPECT_EQ(report->getWorkspaceProperties().count("LinkCommand"), 0u);
  // A crashed web process leaves no engine to call until the page is back.
  report->loadPage();
  page(*report, "Contract.setText('Title', 'Back');");
  auto* fake = static_cast<web::FakePageHost*>(report->webView());
  // This callback is where the page's roots are set after a load. Without it a page that restarts
  // after the crash never becomes ready, so the state between crash and recovery can be examined.
  fake->onWindowObjectCleared = nullptr;  // the page does not come back
  fake->crash();
  EXPECT_FALSE(report->pageReady());
  EXPECT_EQ(report->queryActionText("Title"), "");
}

// ---- `external`

TEST_F(ReportWindow, OnlyCaptionTakesAPagesWrites) {
  auto report = open();
  // Writes to the read-only properties must pass without an error, since the helper fails on any
  // exception, and must change nothing, as the reads below show.
  page(*report,
       "Contract.write('Caption', 'Renamed');"
       "Contract.write('Name', 'window99'); Contract.write('Type', 'other');"
       "Contract.write('Active', true); Contract.write('Parameters', null); Contract.write('Report', null);"
       "Contract.write('Application', null); Contract.write('Parent', null);");
  EXPECT_EQ(report->caption(), "Renamed");
  EXPECT_EQ(report->window()->title(), "Renamed");
  // Parent.Caption gives the new name too, because Parent is the window itself. Active is false
  // only because the window has not been shown yet; the lines after this show it and read true.
  EXPECT_EQ(pageText(*report,
                     "[external.Name, external.Type, external.Active, external.Parameters.Value('name'),"
                     " external.Report.Name, typeof external.Application.CreateParameters,"
                     " external.Parent.Caption].join(' ')"),
            "window7 report false ReportContract ReportContract function Renamed");
  report->makeWindowKeyAndOrderFront();
  EXPECT_EQ(pageText(*report, "String(external.Active)"), "true");
}

TEST_F(ReportWindow, ASubclassKeepsTheBasesSevenMethods) {
  auto report = open();
  const platform::ScriptClass& table = report->scriptClass();
  std::vector<std::string> methods;
  for (const platform::ScriptMethod& method : table.methods) methods.push_back(method.name);
  // The base's seven come first and in their own order, followed by the subclass's Ping. The page
  // then sees all eight as functions, and calling Ping shows that the subclass's entry really
  // runs.
  EXPECT_EQ(methods, (std::vector<std::string>{"LinkCommandChanged", "QueryActionText", "FocusCommandBar",
                                               "UpdateCommandBars", "SetProgress", "HideProgress", "Activate",
                                               "Ping"}));
  EXPECT_EQ(table.properties.size(), 8u);
  EXPECT_EQ(pageText(*report,
                     "['LinkCommandChanged', 'QueryActionText', 'FocusCommandBar', 'UpdateCommandBars',"
                     " 'SetProgress', 'HideProgress', 'Activate', 'Ping'].map(function (n) {"
                     " return typeof external[n]; }).join(' ') + ' ' + external.Ping()"),
            "function function function function function function function function 1");
}

// ---- Progress

TEST_F(ReportWindow, ProgressFromThePageIsHeldToTheBarAndNaNNeverReachesTheToolkit) {
  auto report = open();
  struct Case {
    const char* given;
    double shown;
  };
  const Case cases[] = {{"NaN", 0}, {"-1", 0}, {"7", 1}, {"0.5", 0.5}, {"'half'", 0}, {"Infinity", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // The value is pasted in as script source, so NaN and Infinity are real numbers to the page
    // and 'half', with its own quotes, is a string.
    page(*report, std::string("Contract.progress(") + c.given + ")");
    // Values below 0 and those that are no number show as 0, and those above 1 show as 1. The bar,
    // the stop button and the status appear even for such values.
    EXPECT_EQ(control(VHTMLWindowController::kProgressId).fraction(), c.shown);
    EXPECT_FALSE(control(VHTMLWindowController::kProgressId).isHidden());
    EXPECT_FALSE(control(VHTMLWindowController::kStopId).isHidden());
    EXPECT_EQ(control(VHTMLWindowController::kStatusId).text(), VHTMLWindowController::kGenerating);
  }
  // Checks the toolkit's whole trace and not only the final state, because a NaN that was passed
  // on and then corrected would leave no sign in the control.
  for (const std::string& line : toolkit_.trace()) EXPECT_EQ(line.find("fraction nan"), std::string::npos) << line;
  page(*report, "Contract.hideProgress()");
  EXPECT_TRUE(control(VHTMLWindowController::kProgressId).isHidden());
  EXPECT_TRUE(control(VHTMLWindowController::kStopId).isHidden());
  EXPECT_EQ(control(VHTMLWindowController::kStatusId).text(), "");
  // A status a window wrote itself stays through both.
  report->setStatusText("12 hits");
  page(*report, "Contract.progress(0.25); Contract.hideProgress()");
  EXPECT_EQ(control(VHTMLWindowController::kStatusId).text(), "12 hits");
}

TEST_F(ReportWindow, TheStopButtonStopsThePageAndHidesTheProgressALittleLater) {
  auto report = open();
  page(*report, "Contract.progress(0.5)");
  control(VHTMLWindowController::kStopId).click({2, 2});
  EXPECT_EQ(calls(*report), "UI.OnExecuteAction(ProgressStop)");
  // The two steps pin the delay at 100 milliseconds: still shown after 99, hidden one later. The
  // page hears of the stop at once, with the click.
  advance(99);
  EXPECT_FALSE(control(VHTMLWindowController::kProgressId).isHidden());
  advance(1);
  EXPECT_TRUE(control(VHTMLWindowController::kProgressId).isHidden());
  EXPECT_EQ(control(VHTMLWindowController::kStatusId).text(), "");
  // The base has no pause; it says so.
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  report->handlePauseAction();
  EXPECT_NE(log.text().find("VHTMLWindowController Paused not implemented"), std::string::npos);
}

// ---- Closing

TEST_F(ReportWindow, ClosingWhileThePageWorksStopsItFirstAndFiresEachDeferredCallOnce) {
  auto report = open();
  // The engine outlives the close until the loop turns, which lets the page be read after the
  // window has stopped answering for it. It must not be used after the advance below.
  platform::ScriptEngine& kept = engine(*report);
  page(*report, "Contract.progress(0.3); Contract.callSoon(); Contract.callSoon();");
  events_.clear();
  const auto text = [&kept] { return kept.evaluate("Contract.callsText()", "test.js").value().asString(); };
  // What the page has heard when the registry lets the window go.
  std::string heardAtRemoval;
  // Takes the page's record at the moment of removal. Only the stop is in it, while both deferred
  // calls appear afterwards, which fixes the order: stop the page, leave the registry, then fire
  // what was waiting.
  onRemove_ = [&] { heardAtRemoval = text(); };
  std::weak_ptr<ContractReport> watched = report;
  report->window()->performClose();
  EXPECT_EQ(events_, (std::vector<std::string>{"remove window7"}));
  EXPECT_EQ(heardAtRemoval, "UI.OnExecuteAction(ProgressStop)");
  EXPECT_EQ(text(), "UI.OnExecuteAction(ProgressStop)\nCallSoon fired\nCallSoon fired");
  // The deferred calls were fired by the close itself, so the application must have dropped them.
  // Otherwise the advance below would run them a second time.
  EXPECT_EQ(application_->pendingCallSoons(), 0u);  // none is left to fire again
  // Closed, the window answers for no page.
  EXPECT_EQ(report->queryActionText("Title"), "");
  EXPECT_FALSE(report->pageReady());
  // On the next turn the page goes, and with the registry's hold gone the
  // controller follows.
  advance(1000);
  // The test's own reference still holds the controller here, so its state can be read: the view
  // is already gone. Only the reset on the next line lets the controller itself go.
  EXPECT_EQ(report->webView(), nullptr);
  report.reset();
  EXPECT_TRUE(watched.expired());
}

TEST_F(ReportWindow, ClosedByTheProgramItStillStopsThePageOnceAndGoesOnTheNextTurn) {
  auto report = open();
  std::weak_ptr<ContractReport> watched = report;
  // The registry's hold is the window's own reference from now on.
  std::shared_ptr<ContractReport> held = report;
  platform::ScriptEngine& kept = engine(*report);
  report.reset();
  held->window()->close();
  // From here no reference of the test is left, yet the controller must live on, since its window
  // is still finishing the close. The turn of the loop below gives up that last hold.
  held.reset();
  EXPECT_FALSE(watched.expired());  // kept until the loop turns
  EXPECT_EQ(kept.evaluate("Contract.callsText()", "test.js").value().asString(), "UI.OnExecuteAction(ProgressStop)");
  toolkit_.fakeLoop().turn();
  EXPECT_TRUE(watched.expired());
}

// ---- Main window, work area, cue

TEST_F(ReportWindow, ResigningMainRunsTheOutCommandATenthOfASecondLater) {
  auto report = open();
  report->setWindowKey("window|7");
  report->makeWindowKeyAndOrderFront();
  EXPECT_EQ(events_, (std::vector<std::string>{"clear submenus"}));
  // A second window that takes the front makes the first one resign main, which starts the delay
  // for the out command.
  auto other = toolkit_.makeWindow({"otherWindow", "Other", {0, 0, 100, 100}, platform::ui::WindowStyle::kTitled});
  other->makeKeyAndOrderFront();
  advance(99);
  EXPECT_EQ(events_.size(), 1u);
  advance(1);
  ASSERT_EQ(events_.size(), 2u);
  // A key holding "|" stays one value.
  shell::VVestamarParameters command(events_[1].substr(4));
  EXPECT_EQ(command.getValueJS(""), "user");
  EXPECT_EQ(command.getValueJS("event"), "out");
  EXPECT_EQ(command.getValueJS("source"), "window|7");
}

TEST_F(ReportWindow, AWorkAreaChangeRevisesTheFrame) {
  auto report = open();
  // Name and object are both given as the shell posts them. The single event then shows that the
  // handler asked once, with the type the window was built with, and applied the frame it was
  // given.
  notifications_.post({.name = shell::kAvailableScreenFrameHasChangedNotification, .object = shell::kAppControllerObject});
  EXPECT_EQ(events_, (std::vector<std::string>{"revise for type 2"}));
  EXPECT_EQ(report->window()->frame(), (ViewRect{110, 70, 600, 530}));
}

TEST_F(ReportWindow, TheCueShowsAtThePagePointCountedFromTheViewsBottom) {
  auto report = open();
  control(VHTMLWindowController::kWebViewId).setSize({600, 500});
  const ViewRect view = control(VHTMLWindowController::kWebViewId).frameInWindow();
  report->showVisualCue("Starburst", {10, 20});  // "ShowVisualCues" is off
  EXPECT_TRUE(events_.empty());
  defaults_.set("ShowVisualCues", true);
  report->showVisualCue("Starburst", {10, 20});
  // The page counts y from the top and the screen from the bottom. In a view 500 high, 20 becomes
  // 480, and the view's place in the window and the window's place on the screen are added.
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "cue type Starburst",
                         "cue at " + std::to_string(static_cast<int>(kPlacedFrame.x + view.x + 10)) + " " +
                             std::to_string(static_cast<int>(kPlacedFrame.y + view.y + 480))}));
}

// ---- Alerts and console

TEST_F(ReportWindow, AlertsAndConsoleLinesAreLoggedNeverShown) {
  auto report = open();
  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  static_cast<web::FakePageHost*>(report->webView())->alert("careful");
  report->webView()->onConsoleMessage("x is not defined", "vshell:///Tests/contract.html", 12);
  EXPECT_NE(log.text().find("Report JS: careful"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("JavaScript Runtime: x is not defined (vshell:///Tests/contract.html:12)"),
            std::string::npos);
  // Looks for trace lines that begin with "alert". Finding none means that the toolkit was not
  // asked to show one and the message went to the log only.
  EXPECT_EQ(toolkit_.trace().end(), std::find_if(toolkit_.trace().begin(), toolkit_.trace().end(),
                                                 [](const std::string& line) { return line.find("alert") == 0; }));
}

// The page's "menu" command pops the reference menu up over the web view at
// the page's point; its entries act through the window while it is open.
TEST_F(ReportWindow, ReferenceMenuPopsUpOverThePageAndActsWhileTheWindowIsOpen) {
  auto report = open();
  report->showContextMenu(shell::VVestamarParameters("menu|source=window7|ref=bible.64.3.16|x=12|y=34.5"));
  platform::ui::ContextMenu* menu = control(VHTMLWindowController::kWebViewId).contextMenu();
  ASSERT_NE(nullptr, menu);
  // The point arrives with its fraction kept, 34.5, and without the bottom-up conversion that the
  // cue needs.
  EXPECT_NE(toolkit_.trace().end(),
            std::find(toolkit_.trace().begin(), toolkit_.trace().end(), "reportWindow webView context menu at 12 34.5"));
  const std::string described = platform::ui::ContextMenu::describe(menu->menu());
  // Position 0 checks only how the menu begins, so entries may be added further down without
  // touching this test.
  EXPECT_EQ(0u, described.find("Copy\n-\nDisplay Information (disabled)\nSelected Reference: bible.64.3.16\n"))
      << described;
  EXPECT_TRUE(menu->choose("reference1/reference1.wordLink"));
  EXPECT_EQ("execute wordlink|ref=bible.64.3.16", events_.back());

  // A menu still showing as its window closes acts no more.
  events_.clear();
  report->window()->close();
  EXPECT_FALSE(menu->choose("reference1/reference1.wordLink"));
  // Closing notes events of its own, such as the removal, so the list is not expected to be empty.
  // Only the menu's command must be missing from it.
  EXPECT_EQ(std::find(events_.begin(), events_.end(), "execute wordlink|ref=bible.64.3.16"), events_.end());
}

}  // namespace reports_window_test

// The report window base in real WebKitGTK under Xvfb with the contract page
// and the shipped page kit: the window's calls reach the page and their
// answers come back, calls nest both ways, the progress shows and its stop
// button acts through AT-SPI, the zoom enlarges the page's text, and closing
// stops the page and fires its deferred calls. A screenshot is kept.
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/script_windows.h"
#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/web/gtk/gtk_page_host.h"
#include "platform/web/page_host.h"
#include "reports/contract_report.h"
#include "shell/urls/url_handlers.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::ScriptValue;
using reports::VHTMLWindowController;
using vestamar::gui::AskHelper;
using vestamar::gui::GtkToolkitTest;
using vestamar::test::ContractReport;

// Hands the application a new parameters object at each call, so no two callers share one through
// this class.
class ReportNeighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

class ReportWindowGui : public GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    // A skip or a fatal failure inside the base SetUp returns only from that function. Without
    // this check the lines below would go on to use a toolkit that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path tests = VESTAMAR_TEST_DATA_DIR;
    // The served system folder lies in the temporary home. It must be filled before loadPage
    // below, since the page and its kit are read from it.
    sources_->system = home_.root() / "system";
    vestamar::test::WriteContractShell(sources_->system / "Shell", tests.parent_path().parent_path() / "data" / "Shell",
                                       tests / "shell");
    // The handler captures its own shared pointer to the sources, not `this`. The toolkit belongs
    // to the base class and so outlives this class's members; the copy keeps the sources alive as
    // long as the handler is.
    toolkit_->registerUrlSchemes(
        [sources = sources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
    defaults_ = std::make_unique<platform::UserDefaults>(home_.root() / "defaults.plist");
    application_ = bridge::VApplication::create(toolkit_->loop(), *defaults_, neighbours_);

    reports::ReportServices services;
    services.toolkit = toolkit_.get();
    services.defaults = defaults_.get();
    services.notifications = &notifications_;
    // Looks the application up when asked, so the services hold no share in it.
    services.application = [this] { return application_.get(); };
    services.frameRectForWindow = [](int) { return platform::ViewRect{120, 120, 640, 520}; };
    // Only records the key. ReportNeighbours aside, nothing else stands in for the program's
    // window bookkeeping, and the closing test reads this list.
    services.removeWindowController = [this](const std::string& key) { removed_.push_back(key); };
    report_ = std::make_shared<ContractReport>(
        services, std::make_shared<bridge::VReport>(ContractReport::kReportName, ContractReport::kPagePath),
        shell::VVestamarParameters("report|name=ReportContract"), 2);
    // The key is set before the page loads, because the page writes it into its own text: the
    // first test expects "Contract page of window7".
    report_->setWindowKey("window7");
    report_->loadPage();
    report_->makeWindowKeyAndOrderFront();
    // Loading needs the loop to turn, so the wait is on the title the page sets when it is ready.
    // On a timeout the title reached so far is printed.
    ASSERT_TRUE(RunUntil([&] { return report_->webView()->title() == "contract ready"; }))
        << report_->webView()->title();
    ASSERT_TRUE(report_->pageReady());
  }
  // Runs after a skipped or failed SetUp too, hence the null checks. The window closes before the
  // report is released, and the short turn of the loop then lets work left by the close run while
  // the application and the defaults still exist.
  void TearDown() override {
    if (report_ && report_->window() != nullptr && !report_->window()->isClosed()) report_->window()->close();
    report_.reset();
    if (toolkit_) toolkit_->loop().runFor(std::chrono::milliseconds(20));
  }

  platform::ScriptEngine& engine() { return *report_->webView()->scriptEngine(); }
  // A call of the page's, as the window makes them.
  ScriptValue call(const std::string& function, std::vector<ScriptValue> arguments = {}) {
    // A script failure fails the test but does not end it: the caller gets an empty value and
    // carries on, with the function's name and the failure in the message.
    const platform::ScriptResult result = engine().call(function, arguments);
    EXPECT_FALSE(result.failed()) << function << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? ScriptValue() : result.value();
  }
  // The page's own log, one line for each recorded call, joined by newlines. Reading it leaves no
  // entry, so tests can compare the whole text.
  std::string calls() { return call("Contract.callsText").asString(); }
  std::string ask(const std::string& what, const char* id) {
    return AskHelper({what, std::to_string(::getpid()), "Contract", id});
  }
  // The cast is unchecked and holds because the GTK toolkit of this fixture makes the page host.
  GtkWidget* webWidget() { return static_cast<web::GtkPageHost*>(report_->webView())->widget(); }

  // Offers the system folder alone. The two empty lists leave no other place for a requested file
  // to come from.
  struct FixtureSources final : shell::urls::UrlSources {
    fs::path system;
    std::vector<std::string> resourceFilePaths() const override { return {}; }
    std::vector<fs::path> dataRoots() const override { return {}; }
    fs::path systemData() const override { return system; }
  };

  // Members are destroyed in reverse order: the report and the application go before the
  // neighbours, notifications and defaults they were given, and the temporary folder goes last.
  vestamar::test::TempHome home_;
  std::shared_ptr<FixtureSources> sources_ = std::make_shared<FixtureSources>();
  std::unique_ptr<platform::UserDefaults> defaults_;
  platform::NotificationCenter notifications_;
  ReportNeighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_;
  std::shared_ptr<ContractReport> report_;
  std::vector<std::string> removed_;
};

TEST_F(ReportWindowGui, TheWindowsCallsReachThePageInOrderAndTheirAnswersComeBack) {
  call("Contract.clear");
  call("Contract.setText", {ScriptValue::string("Title"), ScriptValue::string("Passage Guide")});
  // The list mixes two strings with the number 3, and Print is enabled with 1 instead of true, to
  // exercise how the window converts the page's answers.
  ASSERT_FALSE(engine().evaluate("Contract.setList('Versions', ['KJV', 'WEB', 3]);"
                                 "Contract.setEnabled('Print', 1);"
                                 "Contract.setLinkCommand('report|name=ReportContract');",
                                 "test.js")
                   .failed());
  // Quotes, a backslash and a closing script tag would break the call if the argument were pasted
  // into script source unescaped. The log below must show it unchanged.
  const std::string hostile = "ActiveCollection:My \"best\" \\ </script>";
  report_->page().executeAction(hostile);
  EXPECT_EQ(report_->queryActionText("Title"), "Passage Guide");
  const std::vector<ScriptValue> versions = report_->page().queryActionObject("Versions");
  // Three entries went in and two come out: the number is dropped, and the strings keep their
  // order.
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].asString(), "KJV");
  EXPECT_EQ(versions[1].asString(), "WEB");
  EXPECT_EQ(report_->page().isActionEnabled("Print"), true);
  EXPECT_EQ(report_->getLinkCommand(), "report|name=ReportContract");
  // The log holds the window's five calls in the order made above; the setters called by the test
  // leave no lines. The link command is asked of ReportUI, the others of UI.
  EXPECT_EQ(calls(), "UI.OnExecuteAction(" + hostile + ")\nUI.OnQueryActionText(Title)\n"
                     "UI.OnQueryActionObject(Versions)\nUI.OnIsActionEnabled(Print)\nReportUI.OnGetLinkCommand()");
  // The page's own text went in as text; its rich text through the
  // sanitising conversion.
  const platform::ScriptResult said =
      engine().evaluate("document.getElementById('said').textContent + '|' + document.getElementById('rich').innerHTML",
                        "test.js");
  ASSERT_FALSE(said.failed());
  const std::string text = said.value().asString();
  // The script joined both parts with a bar, so everything before the first bar is the plain text
  // and the rest is the rich markup.
  EXPECT_EQ(text.substr(0, text.find('|')), "Contract page of window7");
  EXPECT_NE(text.find("<b>text</b>"), std::string::npos) << text;
}

TEST_F(ReportWindowGui, CallsNestBothWaysAndEveryAnswerArrives) {
  call("Contract.clear");
  call("Contract.setText", {ScriptValue::string("Title"), ScriptValue::string("Nested")});
  // Makes the page answer the question about Print by first asking the window for Title. The next
  // line thus goes from window to page, back to the window and into the page again before the
  // first call returns.
  call("Contract.setEnabledAsking", {ScriptValue::string("Print"), ScriptValue::string("Title")});
  EXPECT_EQ(report_->page().isActionEnabled("Print"), true);
  // "answer Nested" comes last: the inner query finished and its text reached the page while the
  // outer call was still open.
  EXPECT_EQ(calls(), "UI.OnIsActionEnabled(Print)\nUI.OnQueryActionText(Title)\nanswer Nested");
}

TEST_F(ReportWindowGui, ProgressShowsWithItsStatusAndTheStopButtonStopsThePage) {
  call("Contract.progress", {ScriptValue::number(0.5)});
  EXPECT_EQ(ask("text-in", VHTMLWindowController::kStatusId), VHTMLWindowController::kGenerating);
  EXPECT_EQ(ask("value-in", VHTMLWindowController::kProgressId), "0.5 showing");
  vestamar::gui::SaveWindow(webWidget(), vestamar::gui::Artifacts() / "report-window-progress.png");

  // Empties the log so that the stop command can be compared as its only entry.
  call("Contract.clear");
  EXPECT_EQ(ask("click", VHTMLWindowController::kStopId), "done");
  // The helper's "done" speaks for the click, not for its effect, which reaches the page as the
  // loop turns; hence the waits.
  ASSERT_TRUE(RunUntil([&] { return calls() == "UI.OnExecuteAction(ProgressStop)"; })) << calls();
  ASSERT_TRUE(RunUntil([&] { return report_->statusText().empty(); }));
  EXPECT_NE(ask("value-in", VHTMLWindowController::kProgressId).find("hidden"), std::string::npos);

  // Progress can be shown again after a stop. This time the page hides it itself, which must clear
  // the status text as well.
  call("Contract.progress", {ScriptValue::number(0.25)});
  EXPECT_EQ(ask("value-in", VHTMLWindowController::kProgressId), "0.25 showing");
  call("Contract.hideProgress");
  EXPECT_EQ(ask("text-in", VHTMLWindowController::kStatusId), "");
  EXPECT_NE(ask("value-in", VHTMLWindowController::kProgressId).find("hidden"), std::string::npos);
}

TEST_F(ReportWindowGui, TheViewMenusZoomEnlargesThePagesText) {
  // A failed script gives -1, which the check below rejects as a starting height and which can
  // never satisfy the later wait.
  const auto height = [&] {
    const platform::ScriptResult result =
        engine().evaluate("document.getElementById('sample').getBoundingClientRect().height", "test.js");
    return result.failed() ? -1.0 : result.value().asNumber();
  };
  const double before = height();
  ASSERT_GT(before, 0);
  // View/Text Size/150% as the menu bar sends it to the front window.
  auto entry = platform::ui::MenuEntry::item("Scale150", "150%", "performSetScale:", {}, 0, 150);
  platform::ui::MenuTarget* target = report_->menuTarget();
  // Follows the menu's order: does the target know the action, is the entry enabled, then perform
  // it. The entry carries 150, which becomes a zoom of 150 / 100 = 1.5.
  ASSERT_TRUE(target->respondsToAction("performSetScale:"));
  ASSERT_TRUE(target->validateMenuEntry(entry));
  target->performAction("performSetScale:", entry);
  EXPECT_DOUBLE_EQ(report_->webView()->textZoom(), 1.5);
  // The layout follows later, so this polls. The factor 1.3 leaves room for rounding: a 20 pixel
  // sample must pass 26, where exact scaling would give 30.
  ASSERT_TRUE(RunUntil([&] { return height() > before * 1.3; })) << before << " then " << height();
  vestamar::gui::SaveWindow(webWidget(), vestamar::gui::Artifacts() / "report-window-zoom-150.png");
}

TEST_F(ReportWindowGui, ClosingStopsThePageAndFiresItsPendingDeferredCall) {
  call("Contract.clear");
  // Leaves two things open for the close to settle: a running progress and a deferred call. The
  // loop is not run on purpose in between, so the call is still pending.
  call("Contract.progress", {ScriptValue::number(0.4)});
  call("Contract.callSoon");
  // Taken before the close, so the log can be read afterwards without asking the report for its
  // web view. The reference is good only until the loop turns.
  platform::ScriptEngine& kept = engine();
  report_->window()->performClose();
  EXPECT_EQ(removed_, (std::vector<std::string>{"window7"}));
  // Read before the loop turns: then the page goes.
  const platform::ScriptResult heard = kept.call("Contract.callsText", {});
  ASSERT_FALSE(heard.failed()) << heard.failure().message;
  // The order matters: the page is told to stop first, and the deferred call fires after that,
  // while the page can still hear it.
  EXPECT_EQ(heard.value().asString(), "UI.OnExecuteAction(ProgressStop)\nCallSoon fired");
  EXPECT_EQ(application_->pendingCallSoons(), 0u);
}

}  // namespace

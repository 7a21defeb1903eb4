// The information window over the fake toolkit, the test acting as its page
// (with the page kit loaded): the commands it is handed and what the page
// then reads, the one window every opener yields, and its frame kept from
// one start to the next.
#include "reports/information_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "environment/shipped_system_data.h"
#include "frontend/registry.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "platform/web/fake/fake_page_host.h"
#include "reports/program_reports.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace reports_information_window_test {

using platform::ScriptValue;
using platform::ViewRect;
using reports::VInformationWindowController;

// The page's `Application`, recognisable by its class name.
class PageApplication final : public platform::ScriptHostObject {
 public:
  // Defined only after the class, since its body returns kPageApplicationClass, which is declared
  // in between.
  const platform::ScriptClass& scriptClass() const override;
};
// Both member tables are empty, so a page can do little with the object except compare it by
// identity, which the first test does with ===.
const platform::ScriptClass kPageApplicationClass{"PageApplication", {}, {}};
const platform::ScriptClass& PageApplication::scriptClass() const { return kPageApplicationClass; }

// The information page's part that needs no document: on "UpdateParameters"
// it reads its parameters again.
constexpr const char* kInformationPage =
    "var updates = [];"
    "UI.onAction('UpdateParameters', function () { updates.push(Kit.parameter('ref')); });";

// Member order matters here: defaults_ builds its path from home_, so home_ has to be declared
// first. Windows are locals of the tests and are destroyed before the toolkit and defaults they
// point to.
class InformationWindowTest : public ::testing::Test {
 protected:
  // The defaults come in as an argument so that a test can open a window over a second store. The
  // services keep plain pointers to them and to toolkit_, and the lambda captures the fixture, so
  // all of these must outlive the window.
  std::unique_ptr<VInformationWindowController> Make(platform::UserDefaults& defaults) {
    reports::InformationWindowServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults;
    services.application = [this] { return application_; };
    services.pathForNamedFile = [](const std::string& name) -> std::optional<std::string> {
      if (name != "InfoWindowReport") return std::nullopt;
      return "Reports/InfoWindowReport.html";
    };
    return std::make_unique<VInformationWindowController>(std::move(services));
  }
  // The window's page with the kit and the page's handler.
  static void LoadPage(VInformationWindowController& window) {
    platform::ScriptEngine& engine = *window.page()->scriptEngine();
    const std::string kit =
        vestamar::test::readFileText(vestamar::test::ShippedSystemData() / "Shell" / "Kit" / "kit.js");
    // A failed ASSERT leaves only this helper, not the test that called it, so later failures in
    // the same test may just follow from this one.
    ASSERT_FALSE(kit.empty());
    // The kit has to run before the page's script, which calls UI.onAction as soon as it is
    // evaluated.
    ASSERT_FALSE(engine.evaluate(kit, "kit.js").failed());
    ASSERT_FALSE(engine.evaluate(kInformationPage, "page.js").failed());
  }
  // A script that fails is recorded as a test failure and yields an empty value, so the caller's
  // own comparison still runs; value() is read only on success.
  static ScriptValue Run(VInformationWindowController& window, const std::string& script) {
    platform::ScriptResult result = window.page()->scriptEngine()->evaluate(script, "test.js");
    EXPECT_FALSE(result.failed()) << script << ": " << result.failure().message;
    return result.failed() ? ScriptValue() : result.value();
  }

  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::ui::FakeToolkit toolkit_;
  std::shared_ptr<PageApplication> application_ = std::make_shared<PageApplication>();
};

TEST_F(InformationWindowTest, ThePageLoadsWithItsRootsAndTheFirstCommand) {
  auto window = Make(defaults_);
  EXPECT_EQ("vshell:///Reports/InfoWindowReport.html", window->page()->uri());
  // No setParameters call has been made yet, so this is the set the window starts with by itself.
  EXPECT_EQ("report|name=InfoWindow|target=info-window|show=no", Run(*window, "external.Parameters.Render()").asString());
  EXPECT_TRUE(Run(*window, "Application === external.Application").asBoolean());
  EXPECT_EQ("function", Run(*window, "typeof ActiveXObject").asString());
  // Two properties and nothing else.
  EXPECT_EQ("undefinedundefined", Run(*window, "typeof external.Width + typeof external.Name").asString());
  // Hidden until asked for, centred on the main screen's work area.
  auto& panel = toolkit_.window("informationWindow");
  EXPECT_FALSE(panel.isVisible());
  // The middle of this frame is x 480 + 320/2 = 640 and y 310 + 380/2 = 500.
  EXPECT_EQ((ViewRect{480, 310, 320, 380}), panel.frame());
  EXPECT_EQ("Information", panel.title());
}

TEST_F(InformationWindowTest, TwoCommandsInARowUpdateThePageTwiceAndItReadsTheSecond) {
  auto window = Make(defaults_);
  // The handler must be registered before the first command, or updates would miss it.
  LoadPage(*window);
  window->setParameters(shell::VVestamarParameters("info|ref=bible.64.3.16|res=SAMPLE:KJV"));
  window->setParameters(shell::VVestamarParameters("info|ref=bible.1.1.1"));
  // Each entry is read while its own command is being handled. If the page were told only after
  // both, the first reference would not appear here.
  EXPECT_EQ("bible.64.3.16,bible.1.1.1", Run(*window, "updates.join(',')").asString());
  EXPECT_EQ("bible.1.1.1", Run(*window, "Kit.parameter('ref')").asString());
  // Only the first command carried res, so an empty answer shows that a new set replaces the old
  // one instead of being merged into it.
  EXPECT_EQ("", Run(*window, "Kit.parameter('res')").asString());
}

TEST_F(InformationWindowTest, ASetChangedAfterItWasHandedOverDoesNotReachThePage) {
  auto window = Make(defaults_);
  LoadPage(*window);
  // A value with the separators in it survives the copy made from its text.
  shell::VVestamarParameters command("info|ref=bible.64.3.16");
  // setValue takes the value first and the key second.
  command.setValue("a|b=c%d", "text");
  window->setParameters(command);
  command.setValue("bible.1.1.1", "ref");
  command.setValue("other", "text");
  EXPECT_EQ("bible.64.3.16", Run(*window, "Kit.parameter('ref')").asString());
  EXPECT_EQ("a|b=c%d", Run(*window, "Kit.parameter('text')").asString());
  // The window's own set is checked as well as the page's view, as neither may follow the caller's
  // later changes.
  EXPECT_EQ("bible.64.3.16", window->parameters()->getValueJS("ref"));
}

TEST_F(InformationWindowTest, APageWithoutItsHandlersIsLoggedAtDebugLevelAndKeepsTheSet) {
  auto window = Make(defaults_);
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // LoadPage was not called, so the page has no UI object to receive UpdateParameters.
  window->setParameters(shell::VVestamarParameters("info|ref=bible.64.3.16"));
  EXPECT_EQ("bible.64.3.16", window->parameters()->getValueJS("ref"));
  EXPECT_TRUE(std::regex_search(log.text(), std::regex("DEBUG +InfoWindow +UpdateParameters: "))) << log.text();
  // The page's alerts are the log's.
  auto& control = static_cast<platform::ui::FakeControl&>(*toolkit_.window("informationWindow").control("informationView"));
  control.fakePage()->alert("nothing to show");
  EXPECT_TRUE(std::regex_search(log.text(), std::regex("NOTICE +InfoWindow +InfoWindow JS: nothing to show")))
      << log.text();
}

TEST_F(InformationWindowTest, EveryOpenerYieldsTheOneWindowAndClosingOnlyHidesIt) {
  platform::NotificationCenter notifications;
  reports::ProgramReports reports(toolkit_, defaults_, notifications);
  // Declared after reports, so the registration is gone before the object it refers to.
  frontend::Registration<reports::Reports> registered(reports);
  // One opener goes through the registry and the next asks the object directly; equal pointers
  // show they share a window.
  reports::InformationWindow* first = frontend::implementation<reports::Reports>().informationWindow();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, reports.informationWindow());
  first->showWindow();
  auto& panel = toolkit_.window("informationWindow");
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(panel.isKey());
  // The panel takes the keyboard without becoming the main window.
  EXPECT_FALSE(panel.isMain());
  panel.performClose();
  EXPECT_FALSE(panel.isClosed());
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(first, reports.informationWindow());
  first->showWindow();
  EXPECT_TRUE(first->isVisible());
}

TEST_F(InformationWindowTest, AMovedWindowComesBackAtItsPlaceAtTheNextStart) {
  {
    // The block ends the first window's life before the next start is played out.
    auto window = Make(defaults_);
    // Position and size both differ from the centred 480, 310, 320, 380, so the final check cannot
    // pass on the default frame.
    toolkit_.window("informationWindow").userSetFrame({200, 150, 330, 390});
  }
  // A fresh store over the same file sees only what reached the disk, not what defaults_ still
  // holds in memory.
  platform::UserDefaults nextStart(home_.root() / "defaults.plist");
  nextStart.load();
  auto window = Make(nextStart);
  EXPECT_EQ((ViewRect{200, 150, 330, 390}), toolkit_.window("informationWindow").frame());
}

}  // namespace reports_information_window_test

// The program's own shell parts at start-up: the menus registered and shown
// by every registered window, the main toolbar as stored, the panels the
// menus open.
#include "app/shell_parts.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "frontend/registry.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "shell/menus/app_menus.h"
#include "shell/panels/main_toolbar.h"
#include "shell/tips/tip_controller.h"
#include "support/captured_log.h"

namespace app::testing {
namespace {

class ShellPartsTest : public AppControllerTest {
 protected:
  void start() {
    controller_ = std::make_unique<VAppController>(AppControllerServices{
        toolkit, defaults, notifications, parts_, platform::Folders::engineSystemData(),
        platform::Folders::systemData(), "1.0", &limits, {}});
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

  EXPECT_TRUE(choose("Vestamar/About"));
  EXPECT_TRUE(toolkit.window("aboutWindow").isKey());
  EXPECT_TRUE(choose("Help/CommandInjector"));
  platform::ui::FakeWindow& injector = toolkit.window("commandInjector");
  EXPECT_TRUE(injector.isKey());
  injector.fakeControl("inField").type("nosuchverb");
  injector.fakeControl("injectButton").click({1, 1});
  EXPECT_EQ(injector.fakeControl("outField").text(), "NO");
}

TEST_F(ShellPartsTest, OpenersOfLaterWindowsSayTheyAreNotYetAvailable) {
  start();
  vestamar::test::CapturedLog log(kLogNotice, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(choose("Library/MyLibrary"));
  EXPECT_TRUE(choose("Vestamar/Preferences"));
  EXPECT_TRUE(choose("Search/BasicSearch"));
  const std::string text = log.text();
  EXPECT_NE(text.find("My Library: not yet available"), std::string::npos);
  EXPECT_NE(text.find("Preferences: not yet available"), std::string::npos);
  EXPECT_NE(text.find("Basic search: not yet available"), std::string::npos);
}

TEST_F(ShellPartsTest, TheTipsPanelIsMadeAtStartUpOverTheMainWorkArea) {
  // A work area that starts away from the screen's corner.
  toolkit.setScreens({{{0, 0, 1600, 1000}, {100, 50, 1400, 900}}});
  start();
  ASSERT_NE(controller_->tipController(), nullptr);
  EXPECT_EQ(controller_->tipController(), parts_.tipController());
  platform::ui::FakeWindow& panel = toolkit.window("tipPanel");
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(panel.frame(), (platform::ViewRect{1400 * 0.75 - shell::VTipController::kPanelWidth / 2, 150,
                                               shell::VTipController::kPanelWidth,
                                               shell::VTipController::kPanelHeight}));

  // A link in a tip runs through the program's executor.
  controller_->tipController()->queueTipMessage("Tip", {{.text = "Open", .link = "nosuchverb|x=1"}}, std::nullopt);
  vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
  panel.fakeControl("bodyText").clickRun(0);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_NE(log.text().find("Unhandled command: nosuchverb|x=1"), std::string::npos);
}

}  // namespace
}  // namespace app::testing

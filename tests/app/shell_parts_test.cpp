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

  EXPECT_TRUE(choose("Help/About"));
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
  EXPECT_TRUE(choose("Edit/Preferences"));
  EXPECT_TRUE(choose("Search/BasicSearch"));
  const std::string text = log.text();
  EXPECT_NE(text.find("My Library: not yet available"), std::string::npos);
  EXPECT_NE(text.find("Preferences: not yet available"), std::string::npos);
  EXPECT_NE(text.find("Basic search: not yet available"), std::string::npos);
}

}  // namespace
}  // namespace app::testing

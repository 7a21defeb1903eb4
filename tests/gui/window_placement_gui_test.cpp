// Window placement through the GTK backend: without a window manager the work
// area is the whole screen, so the frames the registry computes must be the
// frames the X server shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "shell/fake_windows.h"
#include "shell/windows/window_registry.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

// The fixture is its own controller maker: the registry gets `this`, so every window it opens is a
// fake controller over the real GTK toolkit. Members are destroyed in reverse order, so the
// registry goes before the toolkit and the toolkit before the device it was made from; keep the
// declarations in this order.
class WindowPlacementGuiTest : public ::testing::Test, public shell::ResourceControllerMaker {
 protected:
  // Runs once for the suite and only stores the result; SetUp turns a missing display into a
  // failure of each test.
  static void SetUpTestSuite() { placementDisplayed_ = platform::ui::initializeGtk(); }

  void SetUp() override {
    ASSERT_TRUE(placementDisplayed_) << "no display";
    // The device must exist first, as the toolkit is made from a reference to it.
    device_ = std::make_unique<platform::CairoDevice>(platform::CairoDevice::Settings{});
    toolkit_ = platform::ui::makeGtkToolkit(*device_, vestamar::gui::kApplicationId);
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    // The callback looks up registry_ when it is called, not when it is made, so the registry must
    // be in place by the time a controller asks for its frame.
    return std::make_shared<vestamar::test::FakeResourceController>(
        nullptr, toolkit_.get(), [this](int type) { return registry_->frameRectForWindow(type); });
  }

  static bool placementDisplayed_;
  std::unique_ptr<platform::CairoDevice> device_;
  std::unique_ptr<platform::ui::Toolkit> toolkit_;
  std::unique_ptr<shell::WindowRegistry> registry_;
};

bool WindowPlacementGuiTest::placementDisplayed_ = false;

// The first Bible covers the top-right quarter; the WEB opened after the KJV
// steps clear of it on the screen instead of hiding it exactly.
TEST_F(WindowPlacementGuiTest, ABibleWindowCoversTheTopRightQuarterAndTheNextStepsClearOfIt) {
  vestamar::test::TempHome home;
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  defaults.set("AutomaticallyArrangeWindows", true);
  platform::NotificationCenter center;
  vestamar::test::FakeCatalogue catalogue;
  const std::filesystem::path file = home.root() / "KJV.lbxlls";
  vestamar::test::writeFile(file, "resource");
  catalogue.records["KJV"] = {file.string(), "King James", "King James"};
  catalogue.records["WEB"] = {file.string(), "World English", "World English"};
  // The services are built from locals of this test while registry_ is a member that would outlive
  // them, hence the explicit reset at the end.
  registry_ = std::make_unique<shell::WindowRegistry>(
      shell::WindowRegistryServices{*toolkit_, defaults, center, catalogue, nullptr, this});

  const platform::ViewRect screen = toolkit_->screens().at(0).frame;
  // An assertion, because every later expectation is worked out from the screen.
  ASSERT_EQ(registry_->availableScreenFrame(), screen);
  reswindow::ResourceController* kjv = registry_->openResource("KJV", false, shell::kWindowTypeBible, true);
  ASSERT_NE(kjv, nullptr);
  // Y grows upwards here, so the top half starts at half the height: a 1920 by 1080 screen at the
  // origin gives {960, 540, 960, 540}.
  const platform::ViewRect quarter{screen.x + screen.width / 2, screen.y + screen.height / 2, screen.width / 2,
                                   screen.height / 2};
  platform::ui::Window* window = kjv->window();
  ASSERT_NE(window, nullptr);
  // The window appears only as the loop runs, so this polls for at most 500 turns of 10 ms, about
  // five seconds. Running out is no failure by itself; the expectation below reports the frame
  // reached.
  for (int i = 0; i < 500 && !(window->isVisible() && window->frame() == quarter); ++i)
    toolkit_->loop().runFor(std::chrono::milliseconds(10));
  EXPECT_EQ(window->frame(), quarter) << window->frame().x << " " << window->frame().y << " "
                                      << window->frame().width << " " << window->frame().height;

  reswindow::ResourceController* web = registry_->openResource("WEB", false, shell::kWindowTypeBible, true);
  ASSERT_NE(web, nullptr);
  platform::ui::Window* second = web->window();
  ASSERT_NE(second, nullptr);
  // The exact second frame is not known here, so any frame other than the quarter ends the wait.
  // The width test keeps an empty frame, which also differs from the quarter, from ending it
  // early.
  for (int i = 0; i < 500 && !(second->isVisible() && second->frame() != quarter && second->frame().width > 0); ++i)
    toolkit_->loop().runFor(std::chrono::milliseconds(10));
  const platform::ViewRect stepped = second->frame();
  EXPECT_NE(stepped, window->frame());
  // Its title bar clear of the first one's, and the whole of it on the screen.
  EXPECT_GE(stepped.x, quarter.x + 20);
  // On a 1920 by 1080 screen the top edge may be at 1060 at the highest, and the left edge at 980
  // at the lowest.
  EXPECT_LE(stepped.y + stepped.height, quarter.y + quarter.height - 20);
  EXPECT_LE(stepped.x + stepped.width, screen.x + screen.width);
  EXPECT_GE(stepped.y, screen.y);
  registry_->removeWindowController(web->windowKey());
  registry_->removeWindowController(kjv->windowKey());
  // Must come before the locals above go out of scope.
  registry_.reset();
}

}  // namespace

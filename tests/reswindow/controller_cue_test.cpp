// The resource window's visual cue: shown at the point above the window only
// while the user wants cues, ended when the window closes, and gone cleanly
// with its controller.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "controller_fixture.h"
#include "platform/error.h"
#include "platform/ui/fake/fake_window.h"
#include "reswindow/resource_controller.h"
#include "shell/program_shell.h"

namespace {

using namespace std::chrono_literals;
using platform::ViewRect;
using reswindow::VResourceController;

class ControllerCueTest : public ::testing::Test {
 protected:
  // A loaded, shown window whose cue is the shell's starburst over the fake
  // toolkit.
  std::shared_ptr<VResourceController> Open() {
    reswindow::ResourceControllerServices services = fixture_.Services();
    services.makeVisualCue = [this]() -> std::unique_ptr<shell::VisualCue> {
      auto cue = std::make_unique<shell::StarburstCue>(fixture_.toolkit, std::filesystem::path());
      cue_ = &cue->cue();
      return cue;
    };
    auto controller = std::make_shared<VResourceController>(services);
    controller->setResourceID(reswindow_testing::ControllerFixture::kResourceId);
    controller->loadUI();
    controller->showWindow();
    return controller;
  }

  platform::ui::FakeWindow& CueWindow() { return dynamic_cast<platform::ui::FakeWindow&>(cue_->window()); }

  reswindow_testing::ControllerFixture fixture_;
  shell::VVisualCue* cue_ = nullptr;
};

TEST_F(ControllerCueTest, ShowsOnlyWhileTheUserWantsCues) {
  struct Case {
    const char* value;  // of "ShowVisualCues"; null: never set
    bool shown;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"NO", false}, Case{"YES", true}}) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    if (c.value != nullptr) fixture_.defaults.set("ShowVisualCues", std::string(c.value));
    auto controller = Open();
    ASSERT_NE(cue_, nullptr);
    controller->showVisualCue("Starburst", {400, 300});
    EXPECT_EQ(CueWindow().isVisible(), c.shown);
    EXPECT_EQ(cue_->isRunning(), c.shown);
    if (c.shown) {
      EXPECT_EQ(cue_->cueType(), "Starburst");
      // The 80-point starburst centred on the point, above the window.
      EXPECT_EQ(CueWindow().frame(), (ViewRect{360, 260, 80, 80}));
      EXPECT_EQ(CueWindow().parent(), controller->window());
      fixture_.toolkit.fakeLoop().advance(1000ms);
      EXPECT_FALSE(CueWindow().isVisible());
    }
  }
}

TEST_F(ControllerCueTest, AWindowWithoutACueShowsNothing) {
  fixture_.defaults.set("ShowVisualCues", std::string("YES"));
  auto controller = std::make_shared<VResourceController>(fixture_.Services());
  controller->loadUI();
  controller->showVisualCue("Starburst", {400, 300});
  EXPECT_THROW(fixture_.toolkit.window("visualCue"), platform::Error);
}

TEST_F(ControllerCueTest, ClosingTheWindowOrDroppingTheControllerEndsTheCue) {
  fixture_.defaults.set("ShowVisualCues", std::string("YES"));
  auto closed = Open();
  closed->showVisualCue("Starburst", {400, 300});
  fixture_.toolkit.fakeLoop().advance(300ms);
  closed->window()->performClose();
  EXPECT_FALSE(CueWindow().isVisible());
  EXPECT_FALSE(cue_->isRunning());

  // The cue goes with its controller while it runs; the loop then finds no
  // step of it (the sanitizer watches).
  auto dropped = Open();
  dropped->showVisualCue("Starburst", {200, 200});
  fixture_.toolkit.fakeLoop().advance(100ms);
  dropped.reset();
  fixture_.toolkit.fakeLoop().advance(1000ms);
}

}  // namespace

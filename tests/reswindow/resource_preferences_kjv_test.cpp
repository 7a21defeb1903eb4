// The KJV excerpt's window, headless on the fake toolkit: what the user set
// in one window (zoom, contents pane) is how the next window of the same
// resource opens, and the application's default zoom reaches a window only
// while it has no zoom of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "controller_fixture.h"
#include "layout/display/fedit.h"
#include "platform/folders.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_window_preferences.h"

namespace {

using reswindow::ResourceWindowPreferences;
using reswindow_testing::ControllerFixture;

bool contentsPaneHidden(reswindow::VResourceController& controller) {
  platform::ui::Control* pane = controller.window()->control(reswindow::VResourceController::kContentsPaneId);
  return pane == nullptr || pane->isHidden();
}

TEST(ResourcePreferencesKjv, ReopenedWindowShowsTheZoomAndPaneItWasLeftWith) {
  ControllerFixture fixture;
  {
    auto first = fixture.OpenKjv();
    ASSERT_TRUE(first->isOpen());
    ASSERT_NE(first->preferences(), nullptr);
    EXPECT_EQ(first->textView()->scale(), 100u);
    EXPECT_TRUE(contentsPaneHidden(*first));
    first->preferences()->performSetScale(150);
    EXPECT_EQ(first->textView()->scale(), 150u);
    first->preferences()->toggleContentPane();
    EXPECT_TRUE(first->contentsShowing());
    EXPECT_FALSE(contentsPaneHidden(*first));
    first->window()->performClose();
  }
  EXPECT_TRUE(std::filesystem::exists(platform::Folders::resourcePreferences() /
                                      reswindow::PreferenceFileName(ControllerFixture::kResourceId)));

  auto again = fixture.OpenKjv();
  ASSERT_TRUE(again->isOpen());
  EXPECT_EQ(again->textView()->scale(), 150u);
  EXPECT_EQ(again->preferences()->selectedZoomTag(), 150);
  EXPECT_TRUE(again->contentsShowing());
  EXPECT_FALSE(contentsPaneHidden(*again));

  // Its own zoom holds against a new default; the steps go on from it.
  fixture.defaults.set("DefaultZoom", 200);
  fixture.center.post({.name = "VZoomSettingsChanged"});
  EXPECT_EQ(again->textView()->scale(), 150u);
  again->preferences()->performSetScale(ResourceWindowPreferences::kZoomInTag);
  EXPECT_EQ(again->textView()->scale(), 175u);
  // Back to automatic: the default from now on, and its later changes.
  again->preferences()->performSetScale(0);
  EXPECT_EQ(again->textView()->scale(), 200u);
  fixture.defaults.set("DefaultZoom", 125);
  fixture.center.post({.name = "VZoomSettingsChanged"});
  EXPECT_EQ(again->textView()->scale(), 125u);
}

// The toolbar's toggles reach the engine window's modes through the view's
// display object, and each choice is stored for the next window.
TEST(ResourcePreferencesKjv, BibleTogglesSwitchTheEngineWindowsModes) {
  ControllerFixture fixture;
  auto window = fixture.OpenKjv();
  ASSERT_TRUE(window->isOpen());
  const auto modes = [&] { return static_cast<std::uint32_t>(window->textView()->edit()->GetDisplayOptions()); };
  ASSERT_EQ(modes() & (4096u | 16384u | 0x11u), 0u);

  window->preferences()->toggleInlineStrongs();
  EXPECT_NE(modes() & 4096u, 0u);
  window->preferences()->toggleBibleTextOnly();
  EXPECT_NE(modes() & 0x11u, 0u);
  window->preferences()->toggleInlineStrongs();
  EXPECT_EQ(modes() & 4096u, 0u);
  window->window()->performClose();

  auto again = fixture.OpenKjv();
  ASSERT_TRUE(again->isOpen());
  const auto reopened = static_cast<std::uint32_t>(again->textView()->edit()->GetDisplayOptions());
  EXPECT_EQ(reopened & 4096u, 0u);
  EXPECT_NE(reopened & 0x11u, 0u);
}

// A profile chosen through VESTAMAR_USER_DATA (as `./scripts/run
// --fresh-profile` chooses one) holds the window's preferences: nothing goes
// to the XDG data folder, and another profile does not see them.
TEST(ResourcePreferencesKjv, AChosenProfileKeepsTheWindowsPreferencesToItself) {
  ControllerFixture fixture;
  const std::filesystem::path profile = fixture.home.root() / "profile" / "data";
  fixture.home.setVariable("VESTAMAR_USER_DATA", profile.string());
  {
    auto first = fixture.OpenKjv();
    ASSERT_TRUE(first->isOpen());
    first->preferences()->performSetScale(150);
    first->window()->performClose();
  }
  const std::string file = reswindow::PreferenceFileName(ControllerFixture::kResourceId);
  EXPECT_TRUE(std::filesystem::exists(profile / "Resources" / file));
  EXPECT_FALSE(std::filesystem::exists(fixture.home.dataHome() / "vestamar"));

  fixture.home.setVariable("VESTAMAR_USER_DATA", (fixture.home.root() / "other").string());
  auto elsewhere = fixture.OpenKjv();
  ASSERT_TRUE(elsewhere->isOpen());
  EXPECT_EQ(elsewhere->textView()->scale(), 100u);
}

}  // namespace

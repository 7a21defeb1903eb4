// The main toolbar: a narrow floating panel of four buttons (home page, My
// Library, topic browser, search) that stays above the other windows and
// fades to 60 % opacity 20 s after the pointer leaves it (`VFloatingWindow`).
// Its origin is kept under "MainToolbarPosition" ("{x, y}") and clamped to
// the main screen's work area; whether it shows is "MainToolbarVisible"
// ("YES"/"NO"), and one menu item reads "Show Main Toolbar" or "Hide Main
// Toolbar".
//
//   MainToolbar toolbar({toolkit, defaults, imagesFolder, perform, setMenuTitle});
//   toolbar.initializeMainToolbar();
//   if (defaults.boolValue("MainToolbarVisible")) toolbar.openMainToolbar();
//
// Main thread only; the fade runs on the toolkit's event loop.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_loop.h"
#include "platform/view/geometry.h"
#include "shell/menus/main_menu_model.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

struct MainToolbarServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  // The buttons' pictures: Home.png, MyLibrary.png, TopicBrowser.png and
  // Search.png.
  std::filesystem::path imagesFolder;
  // Sends a button's menu action ("openHomePage:", "openMyLibrary:",
  // "openTopicBrowser:", "openSearch:").
  std::function<void(std::string_view action)> perform;
  // Retitles the menu item that shows or hides the toolbar.
  std::function<void(const std::string& title)> setMenuTitle{};
  // The toolbar's window changed its size: the window registry checks the
  // screen's work area (its scheduleUpdateAvailableScreenFrame).
  std::function<void()> windowDidResize{};
  Localize localize{};
};

// The fade of a floating window, by hundredths of opacity so that it stops
// at 60 % exactly.
class FloatingWindowFade {
 public:
  static constexpr std::chrono::milliseconds kFadeDelay{20000};
  static constexpr std::chrono::milliseconds kFadeStep{50};
  static constexpr int kFadedAlpha = 60;  // hundredths

  FloatingWindowFade(platform::EventLoop& loop, platform::ui::Window& window) : loop_(loop), window_(window) {}
  ~FloatingWindowFade();
  FloatingWindowFade(const FloatingWindowFade&) = delete;
  FloatingWindowFade& operator=(const FloatingWindowFade&) = delete;

  void mouseEntered();
  void mouseExited() { startFadeTimer(); }
  void startFadeTimer();
  int alpha() const { return alpha_; }

 private:
  void fadeOneStep();
  void cancel();

  platform::EventLoop& loop_;
  platform::ui::Window& window_;
  platform::TimerId timer_ = 0;
  int alpha_ = 100;
};

class MainToolbar {
 public:
  static constexpr double kWidth = 36;
  static constexpr double kButtonHeight = 36;
  static constexpr const char* kVisibleKey = "MainToolbarVisible";
  static constexpr const char* kPositionKey = "MainToolbarPosition";
  static constexpr const char* kTitle = "Main Toolbar";  // what screen readers call the panel

  explicit MainToolbar(MainToolbarServices services);
  ~MainToolbar();
  MainToolbar(const MainToolbar&) = delete;
  MainToolbar& operator=(const MainToolbar&) = delete;

  // Builds the (hidden) toolbar window, places it and starts the fade timer.
  void initializeMainToolbar();
  void positionMainToolbar();
  void openMainToolbar();
  void closeMainToolbar();
  void toggleMainToolbar();
  // The user closed the toolbar's window, or moved it.
  void windowWillClose();
  void windowDidMove();

  platform::ui::Window* window() const { return window_.get(); }
  const FloatingWindowFade* fade() const { return fade_.get(); }

  // "{x, y}" as a point; nothing when the text holds no point.
  static std::optional<platform::ViewPoint> parsePoint(std::string_view text);
  static std::string formatPoint(platform::ViewPoint point);

 private:
  std::string text(std::string_view key) const;
  void updateToggledMenuItem(bool show);

  MainToolbarServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  std::unique_ptr<FloatingWindowFade> fade_;
  platform::ViewSize size_;  // the window's size when last seen
};

}  // namespace shell

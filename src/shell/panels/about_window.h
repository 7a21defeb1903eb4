// The about window: the product's name and version, the rights line and the
// maker's name as a link that runs the maker's company report; below, the
// credits from "AboutCredits.txt" of the system data when there is one, and
// a Close button. Escape closes it too. The project has no web address of
// its own yet, so the window shows none; a web address in a link opens in
// the desktop's browser.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class CommandExecutor;

struct AboutWindowServices {
  platform::ui::Toolkit& toolkit;
  CommandExecutor& executor;
  std::string version;  // "1.2 (345)": the short version and the build
  std::filesystem::path creditsFile{};  // none or missing: no credits
};

class AboutWindow {
 public:
  static constexpr const char* kProductFamily = "Vestamar ZKT";
  static constexpr const char* kRights = "\u00a9 2026 The Vestamar authors. All rights reserved.";
  static constexpr const char* kMaker = "Vestamar";
  static constexpr const char* kCloseButtonId = "aboutCloseButton";
  static constexpr const char* kMakerCommand = "report|name=CompanyInfo|company=vestamar";
  static constexpr const char* kLoggingFieldId = "LoggingEnabledField";
  static constexpr const char* kLoggingText = "Logging is on.";

  explicit AboutWindow(AboutWindowServices services);
  ~AboutWindow();
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  // Builds the (hidden) window and fills its text.
  void initializeAboutWindow();
  // Centres the window on the main screen and makes it key and front.
  void openAboutWindow();
  // A click on a link: web addresses go to the browser, anything else is a
  // command string for the executor. Answers whether the link was taken.
  bool clickedOnLink(const std::string& link);
  // The label that says logging is on: hidden until shown here.
  void setLoggingEnabledShown(bool shown);

  platform::ui::Window* window() const { return window_.get(); }

 private:
  AboutWindowServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  bool loggingShown_ = false;
};

}  // namespace shell

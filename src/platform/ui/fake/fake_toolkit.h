// The recording backend of the window layer, for tests and headless runs.
//
// Every act is a line of its trace, named by the window's identifier
// ("window1 frame {0 0 800 600}", "alert quitAlert \"Quit?\" -> quitButton").
// Tests act by identifier: windows are made key or closed by the user,
// alerts are answered by the identifier of the button to choose, URLs arrive
// through deliverUrl(), screens are scripted. The loop is a FakeEventLoop.
//
// Engine views are image host views over the given Cairo device (recording
// host views without one), drawn through their sink when written as PNGs.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake_event_loop.h"
#include "platform/ui/toolkit.h"

namespace platform {
class CairoDevice;
}

namespace platform::ui {

class FakeToolkit;
class FakeWindow;
class FakeModalSession;

class FakeApplication : public Application {
 public:
  explicit FakeApplication(FakeToolkit& toolkit) : toolkit_(toolkit) {}

  // Start-up, activation (or the arguments' URLs), the loop's pending work,
  // then shut-down.
  int run(const std::vector<std::string>& arguments) override;
  void quit() override;
  void hold() override;
  void release() override;
  bool isHeld() const { return held_; }
  // What the desktop does when a second instance hands over a URL.
  void deliverUrl(const std::string& url);
  bool quitRequested() const { return quitRequested_; }

 private:
  FakeToolkit& toolkit_;
  bool quitRequested_ = false;
  bool held_ = false;
};

class FakeToolkit : public Toolkit {
 public:
  explicit FakeToolkit(const CairoDevice* device = nullptr);
  ~FakeToolkit() override;

  Application& application() override { return application_; }
  FakeApplication& fakeApplication() { return application_; }
  EventLoop& loop() override { return loop_; }
  FakeEventLoop& fakeLoop() { return loop_; }

  std::unique_ptr<Window> makeWindow(const WindowOptions& options) override;
  std::vector<Screen> screens() const override { return screens_; }
  // Replaces the screens and reports the change.
  void setScreens(std::vector<Screen> screens);
  int runAlert(const Alert& alert, Window* parent) override;
  void beep() override;
  std::unique_ptr<ModalSession> beginModalSession(Window& window) override;
  // The innermost modal session's window, or null.
  Window* modalWindow() const;
  // Ends the innermost modal session's run (false when none runs).
  bool stopModal();
  bool abortModal();
  // The user chooses an entry of the key window's menu bar (menu_validator.h:
  // validated, then acted on); throws platform::Error without a key window
  // with a menu bar.
  bool choose(std::string_view path);
  // Records "sound <name>"; answers soundFailure (nothing: played).
  std::optional<std::string> playSound(std::string_view name) override;
  std::optional<std::string> soundFailure;
  void publishClipboard(const Clipboard& clipboard) override;
  // What fontFamilies answers.
  std::vector<std::string> families;
  std::vector<std::string> fontFamilies() override { return families; }
  // Recorded as "choose folder <prompt>"; answers the next of
  // answerFolderChooser's answers, nothing (cancelled) once they are used.
  std::optional<std::filesystem::path> chooseFolder(Window* parent, const std::string& prompt) override;
  void answerFolderChooser(std::optional<std::filesystem::path> folder) { folderAnswers_.push_back(std::move(folder)); }
  // Recorded as "open address <address>"; nothing is opened.
  void openAddress(std::string_view address) override;
  const std::vector<std::string>& openedAddresses() const { return addresses_; }
  // Traced as "url schemes vshell qelres qelfile vtxtimg"; the handler is
  // kept for tests (serveUrl).
  void registerUrlSchemes(web::SchemeHandler serve) override;
  // Traced as "web views print backgrounds".
  void setWebViewsPrintBackgrounds() override;
  // The registered handler's answer; kFileDoesNotExist without one.
  web::Response serveUrl(std::string_view uri) const;

  // The next alert with this identifier is answered with this button; an
  // alert nobody answered takes its default (first) button.
  void answerAlert(std::string alertIdentifier, std::string buttonIdentifier);

  // The user turns to another application: no window of ours is key any
  // more, and those that hide on deactivation hide.
  void deactivateApplication();

  // --- Acting as the user, by identifier (throws platform::Error if none) ---
  FakeWindow& window(std::string_view identifier);
  Control& control(std::string_view windowIdentifier, std::string_view controlIdentifier);

  // Writes each engine view of the open windows as "<window>-<control>.png",
  // first drawing what is marked through the view's sink. Answers the files.
  std::vector<std::filesystem::path> writeEngineViews(const std::filesystem::path& folder);

  const std::vector<std::string>& trace() const { return trace_; }
  void clearTrace() { trace_.clear(); }

  // For the backend's own classes.
  void record(std::string line) { trace_.push_back(std::move(line)); }
  void windowOpened(FakeWindow& window);
  void windowGone(FakeWindow& window);
  // Quits when no window is shown and nothing holds the application.
  void lastWindowCheck();
  void makeKey(FakeWindow* window);
  FakeWindow* keyWindow() const { return key_; }
  const CairoDevice* device() const { return device_; }
  void modalBegun(FakeModalSession& session) { modal_.push_back(&session); }
  void modalEnded(FakeModalSession& session);

 private:
  const CairoDevice* device_;
  FakeApplication application_{*this};
  FakeEventLoop loop_;
  std::vector<Screen> screens_;
  std::vector<FakeWindow*> windows_;  // open, in opening order
  FakeWindow* key_ = nullptr;
  FakeWindow* main_ = nullptr;
  std::multimap<std::string, std::string, std::less<>> alertAnswers_;
  int unnamedWindows_ = 0;
  std::vector<std::string> trace_;
  std::vector<std::string> addresses_;
  web::SchemeHandler schemes_;
  std::vector<FakeModalSession*> modal_;
  std::deque<std::optional<std::filesystem::path>> folderAnswers_;
};

}  // namespace platform::ui

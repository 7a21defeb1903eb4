// The delegate over the recording toolkit, a temporary home, a user-defaults
// file of its own and later parts that record what start-up asks of them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_controller.h"
#include "app/later_parts.h"
#include "app/open_file_limit.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "support/temp_home.h"

namespace app::testing {

class RecordingLaterParts : public LaterParts {
 public:
  void registerUrlProtocols() override { calls.push_back("registerUrlProtocols"); }
  void makeTipController(platform::ViewRect) override { calls.push_back("makeTipController"); }
  void loadRSSFeeds() override { calls.push_back("loadRSSFeeds"); }
  void makeApplicationObject(const std::function<void(const char*)>&) override {
    calls.push_back("makeApplicationObject");
  }
  void makeWordLinkHandler(const std::function<void(const char*)>&) override { calls.push_back("makeWordLinkHandler"); }
  void makeCollections() override { calls.push_back("makeCollections"); }
  void initializeMainToolbar() override { calls.push_back("initializeMainToolbar"); }
  void initializeAboutWindow() override { calls.push_back("initializeAboutWindow"); }
  void makeFavourites() override { calls.push_back("makeFavourites"); }
  void makeWorkspaces() override { calls.push_back("makeWorkspaces"); }
  void openMainToolbar() override { calls.push_back("openMainToolbar"); }
  void openHomePage() override {
    calls.push_back("openHomePage");
    if (onHomePage) onHomePage();
    if (throwOnHomePage) throw std::runtime_error("home page broke");
  }
  void openMyLibrary() override { calls.push_back("openMyLibrary"); }
  void openDefaultWorkspace() override { calls.push_back("openDefaultWorkspace"); }
  void setWebViewsPrintBackgrounds() override { calls.push_back("setWebViewsPrintBackgrounds"); }

  std::vector<std::string> calls;
  bool throwOnHomePage = false;
  std::function<void()> onHomePage;
};

// Limits that never reach the process.
class UnchangedFileLimits : public FileLimitAccess {
 public:
  std::optional<FileLimits> get() override { return FileLimits{4096, 4096}; }
  bool set(const FileLimits&) override { return true; }
};

class AppControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::MainThread::setUp(); }

  // A controller over the shipped system data, or over `engineData`.
  std::unique_ptr<VAppController> makeController(std::filesystem::path engineData = {}) {
    if (engineData.empty()) engineData = platform::Folders::engineSystemData();
    auto controller = std::make_unique<VAppController>(AppControllerServices{
        toolkit, defaults, notifications, later, engineData, platform::Folders::systemData(), "1.0", &limits,
        [this](const std::string& line) { toolkit.record(line); }});
    controller->attach(toolkit.application());
    return controller;
  }

  // Lines of the trace that begin with `prefix`.
  std::vector<std::string> traceLines(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : toolkit.trace())
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  static int count(const std::string& text, std::string_view needle) {
    int found = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++found;
    return found;
  }

  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  RecordingLaterParts later;
  UnchangedFileLimits limits;
};

}  // namespace app::testing

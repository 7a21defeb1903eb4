// The news feeds' tests: a temporary home with its caches folder, user
// defaults with the Alerts pane's switches registered, a fixed clock
// (2026-03-01 12:00:00 UTC) and the local zone set to UTC, and the fixture
// feeds of tests/data/shell/news.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/app_controller.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/news/rss_feed_controller.h"
#include "support/temp_home.h"

namespace news_test {

using namespace std::chrono_literals;

inline constexpr std::chrono::sys_seconds kNow{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 12h};

inline std::string FixtureFeed(const std::string& name) {
  std::ifstream in(std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "shell/news" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The switches as the program registers them.
inline void RegisterAlertSwitches(platform::UserDefaults& defaults) {
  app::VAppController::registerDefaults(defaults, "Vestamar");
}

class NewsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    setenv("TZ", "UTC", 1);
    tzset();
    defaults_ = std::make_unique<platform::UserDefaults>(home_.configHome() / "defaults.plist");
    RegisterAlertSwitches(*defaults_);
  }
  void TearDown() override {
    if (savedZone_) setenv("TZ", savedZone_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  std::filesystem::path cacheFolder() const { return home_.cacheHome() / "vestamar/RSS"; }
  // The same defaults file read again, as after a restart.
  void restartDefaults() {
    defaults_ = std::make_unique<platform::UserDefaults>(home_.configHome() / "defaults.plist");
    defaults_->load();
    RegisterAlertSwitches(*defaults_);
  }

  vestamar::test::TempHome home_;
  std::unique_ptr<platform::UserDefaults> defaults_;
  platform::NotificationCenter center_;
  std::function<std::chrono::sys_seconds()> clock_ = [] { return kNow; };

 private:
  std::optional<std::string> savedZone_;
};

}  // namespace news_test

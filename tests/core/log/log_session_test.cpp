/*
 * Runs whole log sessions against a temporary home and checks the file and system log they leave
 * behind. A test first stores its settings in defaults_, then calls runSession, which creates a
 * LogSession, logs one line and destroys the session before reading the file. The log level, the
 * facility sets and the current file are process-wide, so the fixture resets the first two around
 * the tests and runSession checks that the file is gone.
 */
#include "core/log/log_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/log/log.h"
#include "platform/user_defaults.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using platform::PropertyArray;
using platform::UserDefaults;

namespace {

class LogSessionTest : public ::testing::Test {
 protected:
  // Filters left by an earlier test in the same process could drop the probe line.
  void SetUp() override { ClearLogFacilities(); }
  void TearDown() override {
    ClearLogFacilities();
    g_logLevel = 0;
  }

  fs::path logPath() const { return home_.stateHome() / "vestamar" / "VestamarZKT.log"; }

  // The session's lines, written while the system log's copy is captured.
  std::string runSession(const LogSessionInfo& info = {"1.0", "42"}) {
    testing::internal::CaptureStderr();
    {
      // The inner block bounds the session's life: its end writes the closing lines, so the file
      // and the captured output are complete only after it.
      LogSession session(defaults_, info);
      // Level and file are noted while the session lives, since both can differ once it has ended.
      observedLevel_ = g_logLevel;
      fileWasOpen_ = CurrentLogFile() != nullptr;
      LogMessage(kLogNotice, "Search", "inside");
    }
    stderr_ = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CurrentLogFile(), nullptr);
    // A missing file reads as empty text, which lets the disabled case compare with an empty
    // string.
    return fs::exists(logPath()) ? vestamar::test::readFileText(logPath()) : std::string();
  }

  vestamar::test::TempHome home_;
  // Uses home_ in its initializer, so home_ has to be declared first.
  UserDefaults defaults_{home_.root() / "defaults.plist"};
  // No session sets -1 in these tests, so a value that was never observed cannot pass for level 0.
  int observedLevel_ = -1;
  bool fileWasOpen_ = false;
  std::string stderr_;
};

TEST_F(LogSessionTest, DisabledChangesNothing) {
  // The other settings are filled in but LoggingEnabled is not, which shows that they have no
  // effect alone.
  defaults_.set("LoggingLevel", 2);
  defaults_.set("LoggingInclude", PropertyArray{"XmlDom"});
  EXPECT_EQ(runSession(), "");
  EXPECT_EQ(observedLevel_, 0);
  EXPECT_FALSE(fileWasOpen_);
  EXPECT_FALSE(fs::exists(logPath().parent_path()));
}

TEST_F(LogSessionTest, LevelFromLoggingLevel) {
  // Only the setting 2 leads to level 3, shown as DEBUG; the others, even 3 and -1, give level 2,
  // shown as INFO.
  const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 3}, {3, 2}, {-1, 2}};
  defaults_.set("LoggingEnabled", true);
  for (const auto& [setting, level] : cases) {
    SCOPED_TRACE(setting);
    defaults_.set("LoggingLevel", setting);
    std::string text = runSession();
    EXPECT_EQ(observedLevel_, level);
    EXPECT_NE(text.find(level == 3 ? ">>  Log level: DEBUG  <<" : ">>  Log level: INFO  <<"), std::string::npos);
    // Back to 0, so that the next pass cannot succeed on a level left by this one.
    g_logLevel = 0;
  }
}

TEST_F(LogSessionTest, RecreatesTheFileWithHeaderAndClosingLines) {
  vestamar::test::writeFile(logPath(), "old run\n");
  defaults_.set("LoggingEnabled", true);
  std::string text = runSession({"2.5", "317"});
  EXPECT_TRUE(fileWasOpen_);
  EXPECT_EQ(text.find("old run"), std::string::npos);

  const char* expectedInOrder[] = {
      "                      >>  Initializing Vestamar ZKT version 2.5 (317)  <<\n",
      ">>  OS Version: ",
      ">>  Date: ",
      ">>  Log level: INFO  <<\n",
      "  NOTICE                Search  inside\n",
      "  NOTICE                        >>  Shutting down logging  <<\n",
  };
  size_t at = 0;
  for (const char* piece : expectedInOrder) {
    // Searching onward from the previous match makes the order count, not just the presence of
    // each piece.
    size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\nin\n" << text;
    at = found;
  }
  EXPECT_EQ(text.find("Log includes"), std::string::npos);
  EXPECT_EQ(text.find("Log excludes"), std::string::npos);
  EXPECT_NE(stderr_.find("com.vestamar.: >>  Initializing"), std::string::npos) << stderr_;
}

TEST_F(LogSessionTest, ExcludesAreReadOnlyWithoutIncludes) {
  defaults_.set("LoggingEnabled", true);
  defaults_.set("LoggingInclude", PropertyArray{"XmlDom", "Search"});
  defaults_.set("LoggingExclude", PropertyArray{"Search"});
  std::string text = runSession();
  EXPECT_NE(text.find(">>  Log includes: XmlDom; Search  <<"), std::string::npos) << text;
  EXPECT_EQ(text.find("Log excludes"), std::string::npos);
  EXPECT_NE(text.find("Search  inside"), std::string::npos);

  // The include set of the first session would otherwise stay filled, and excludes count only
  // while it is empty.
  ClearLogFacilities();
  defaults_.set("LoggingInclude", PropertyArray{});
  defaults_.set("LoggingExclude", PropertyArray{"Search", "Port"});
  text = runSession();
  EXPECT_NE(text.find(">>  Log excludes: Search; Port  <<"), std::string::npos) << text;
  EXPECT_EQ(text.find("inside"), std::string::npos);
  // Header lines have no facility and pass the filters.
  EXPECT_NE(text.find("Shutting down logging"), std::string::npos);
}

TEST_F(LogSessionTest, UnopenableFileIsReportedAndLoggingGoesOn) {
  // A plain file takes the folder's path, so the log file below it cannot be created.
  vestamar::test::writeFile(logPath().parent_path(), "a file where the folder should be");
  defaults_.set("LoggingEnabled", true);
  runSession();
  EXPECT_FALSE(fileWasOpen_);
  EXPECT_EQ(observedLevel_, 2);
  EXPECT_NE(stderr_.find("Failed to open log file"), std::string::npos);
  EXPECT_NE(stderr_.find("com.vestamar.Search: inside"), std::string::npos);
}

}  // namespace

#include "core/log/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/captured_log.h"

namespace {

// Points the log at a temporary file, with logging off until a test turns it on.
class LogTest : public ::testing::Test {
 protected:
  std::string fileText() const { return log_.text(); }

  vestamar::test::CapturedLog log_{0};
};

TEST_F(LogTest, LineGoesToFileAndSystemLog) {
  testing::internal::CaptureStderr();
  LogMessage(kLogWarning, "FacilityOfTwentyFive1234", "count %d of %s", 3, "100%");
  std::string systemLog = testing::internal::GetCapturedStderr();

  std::string line = fileText();
  // Time text, then the fixed columns.
  ASSERT_GE(line.size(), 13u);
  EXPECT_EQ(line[2], ':');
  EXPECT_EQ(line[8], '.');
  EXPECT_NE(line.find("  WARNING  FacilityOfTwentyFive  count 3 of 100%\n"), std::string::npos) << line;
  // The system log keeps the whole facility.
  EXPECT_NE(systemLog.find("com.vestamar.FacilityOfTwentyFive1234: count 3 of 100%"), std::string::npos) << systemLog;
}

TEST_F(LogTest, TextIsNeverReadAsAFormatAgain) {
  testing::internal::CaptureStderr();
  LogMessage(kLogError, "Port", "%s", "50% %n %s");
  std::string systemLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(fileText().find("Port  50% %n %s\n"), std::string::npos);
  EXPECT_NE(systemLog.find("com.vestamar.Port: 50% %n %s"), std::string::npos) << systemLog;
}

TEST_F(LogTest, WithoutFileOnlyTheSystemLogIsWritten) {
  ExchangeLogFile(nullptr);
  testing::internal::CaptureStderr();
  LogMessage(kLogNotice, "Search", "done");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("com.vestamar.Search: done"), std::string::npos);
  EXPECT_EQ(fileText(), "");
}

TEST_F(LogTest, FacilityFilters) {
  struct Case {
    std::vector<const char*> includes;
    std::vector<const char*> excludes;
    const char* facility;
    bool written;
  };
  const Case cases[] = {
      {{}, {}, "Port", true},
      {{"XmlDom"}, {}, "Port", false},
      {{"XmlDom"}, {}, "XmlDom", true},
      // The exclude set counts only while the include set is empty.
      {{"XmlDom"}, {"XmlDom"}, "XmlDom", true},
      {{"XmlDom"}, {"Port"}, "Search", false},
      {{}, {"Port"}, "Port", false},
      {{}, {"Port"}, "Search", true},
      {{}, {"Port"}, "", true},
      // Only the application's own log lets an empty facility through an
      // include set; engine lines always name their facility.
      {{"XmlDom"}, {}, "", false},
      // Names are compared whole and by case.
      {{"Xml"}, {}, "XmlDom", false},
      {{}, {"port"}, "Port", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("facility '") + c.facility + "'");
    ClearLogFacilities();
    for (const char* name : c.includes) IncludeLogFacility(name);
    for (const char* name : c.excludes) ExcludeLogFacility(name);
    size_t before = fileText().size();
    testing::internal::CaptureStderr();
    LogMessage(kLogNotice, c.facility, "probe");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText().size() > before, c.written);
  }
}

TEST_F(LogTest, EmptyFacilityAlwaysPassesTheApplicationLog) {
  IncludeLogFacility("XmlDom");
  testing::internal::CaptureStderr();
  VLogMessage(kLogNotice, "", ">>  header  <<");
  VLogMessage(kLogNotice, "Port", "dropped");
  VLogMessage(kLogNotice, "XmlDom", "kept 100%");
  testing::internal::GetCapturedStderr();
  std::string text = fileText();
  EXPECT_NE(text.find("                      >>  header  <<\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_NE(text.find("XmlDom  kept 100%\n"), std::string::npos);

  ClearLogFacilities();
  ExcludeLogFacility("");
  testing::internal::CaptureStderr();
  VLogMessage(kLogNotice, "", "still written");
  testing::internal::GetCapturedStderr();
  EXPECT_NE(fileText().find("still written"), std::string::npos);
}

TEST_F(LogTest, LevelTestOfCallers) {
  struct Case {
    int logLevel;
    bool error, warning, notice, info, debug;
  };
  const Case cases[] = {
      {0, false, false, false, false, false},
      {1, true, true, true, false, false},
      {2, true, true, true, true, false},
      {3, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLevel);
    g_logLevel = c.logLevel;
    EXPECT_EQ(LogLevelEnabled(kLogError), c.error);
    EXPECT_EQ(LogLevelEnabled(kLogWarning), c.warning);
    EXPECT_EQ(LogLevelEnabled(kLogNotice), c.notice);
    EXPECT_EQ(LogLevelEnabled(kLogInfo), c.info);
    EXPECT_EQ(LogLevelEnabled(kLogDebug), c.debug);
  }
}

TEST_F(LogTest, PortNoticeOnlyWhenErrorsAreLogged) {
  testing::internal::CaptureStderr();
  LogPortNotice("engine/title.cpp", 12);
  g_logLevel = 1;
  LogPortNotice("engine/title.cpp", 34);
  testing::internal::GetCapturedStderr();
  std::string text = fileText();
  EXPECT_EQ(text.find("title.cpp:12"), std::string::npos);
  EXPECT_NE(text.find("  ERROR                  Port  ***  PORT: engine/title.cpp:34\n"), std::string::npos) << text;
}

// Workers log while the main thread swaps files and closes the old ones, as
// a session ending or a test's captured log does: no line goes to a closed
// file (the sanitizers report a write after the close), and every line that
// reaches a file reaches it whole.
TEST_F(LogTest, FilesSwappedAndClosedWhileThreadsWriteTakeOnlyWholeLines) {
  vestamar::test::CapturedLog quiet(0, vestamar::test::CapturedLog::StandardError::kSwallow);
  constexpr int kWorkers = 4;
  std::atomic<bool> stop{false};
  std::atomic<int> writing{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < kWorkers; ++i) {
    workers.emplace_back([&stop, &writing] {
      LogMessage(kLogNotice, "Worker", "%s", "a line written whole");
      ++writing;
      while (!stop.load()) LogMessage(kLogNotice, "Worker", "%s", "a line written whole");
    });
  }
  // On a loaded machine the swaps could all end before a worker ran at all.
  while (writing.load() < kWorkers) std::this_thread::yield();
  std::string written;
  for (int round = 0; round < 200; ++round) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    FILE* previous = ExchangeLogFile(file);
    if (previous != nullptr && previous != file) {
      std::rewind(previous);
      char buffer[4096];
      for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, previous)) > 0;) written.append(buffer, read);
      // The first is the captured log's own, which it closes itself.
      if (round > 0) std::fclose(previous);
    }
  }
  stop = true;
  for (std::thread& worker : workers) worker.join();
  std::fclose(ExchangeLogFile(nullptr));
  size_t lines = 0;
  for (size_t at = 0, end; (end = written.find('\n', at)) != std::string::npos; at = end + 1, ++lines) {
    ASSERT_EQ(written.compare(end - 20, 20, "a line written whole"), 0) << written.substr(at, end - at);
  }
  EXPECT_GT(lines, 0u);
}

}  // namespace

/*
 * Runs shell::FrontEndLogging through complete sessions and compares what lands in the log file
 * with what reaches standard error. Each test fills a UserDefaults, passes it with a list of lines
 * to run(), and examines the RunOutput that comes back. The log level, the logging facilities and
 * the facility prefix are process-wide, so run() clears the first two after reading its results
 * and TearDown also restores the prefix. The log file lives under a temporary home and survives
 * from one run to the next within a test, unless the test deletes it.
 */
#include "shell/log/front_end_logging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "platform/os_version.h"
#include "platform/user_defaults.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::PropertyArray;

struct LoggedLine {
  int level;
  std::string facility;
  std::string text;
};

// An empty file text is ambiguous by itself: fileExists tells a log that was never created from
// one without content.
struct RunOutput {
  bool fileExists = false;
  std::string file;
  std::string systemLog;  // the system log's copy on standard error
};

class FrontEndLoggingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearLogFacilities();
    g_logLevel = 0;
    SetLogFacilityPrefix("com.vestamar");
  }

  fs::path logPath() const { return home_.stateHome() / "vestamar" / "VestamarZKT.log"; }

  // One run of the application: logging set up, the lines logged as callers
  // do (testing the level first), logging shut down.
  RunOutput run(const std::vector<LoggedLine>& lines, const LogSessionInfo& info = {"2.0", "7"}) {
    return run(defaults_, lines, info);
  }
  RunOutput run(const platform::UserDefaults& defaults, const std::vector<LoggedLine>& lines,
                const LogSessionInfo& info = {"2.0", "7"}) {
    // Capturing begins before the session is set up, so the header lines written by initLogger are
    // caught as well.
    testing::internal::CaptureStderr();
    {
      // The inner scope destroys the logging object before the outputs are collected.
      shell::FrontEndLogging logging;
      logging.initLogger(defaults, info);
      for (const LoggedLine& line : lines)
        if (LogLevelEnabled(line.level)) VLogMessage(line.level, line.facility, line.text);
      logging.closeLogger();
      EXPECT_EQ(logging.initLogger(defaults, info), nullptr) << "a second session after shut-down";
    }
    RunOutput output;
    // Ends the capture. GoogleTest permits one standard error capture at a time, so a run that
    // skipped this would break the next one.
    output.systemLog = testing::internal::GetCapturedStderr();
    output.fileExists = fs::exists(logPath());
    if (output.fileExists) output.file = vestamar::test::readFileText(logPath());
    ClearLogFacilities();
    g_logLevel = 0;
    return output;
  }

  // Declared before defaults_, whose initializer calls home_.root(); members are built in
  // declaration order.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
};

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST_F(FrontEndLoggingTest, SettingsDecideWhatReachesTheFileAndTheSystemLog) {
  struct Case {
    const char* name;
    std::function<void(platform::UserDefaults&)> settings;
    std::vector<LoggedLine> lines;
    std::function<void(const RunOutput&)> check;
  };
  const Case cases[] = {
      {"logging off creates no file",
       [](platform::UserDefaults& d) { d.set("LoggingLevel", 2); },
       {{kLogError, "Startup", "failed"}},
       [this](const RunOutput& out) {
         // LoggingLevel by itself turns nothing on. Without LoggingEnabled even an error line
         // leaves no file, no directory and no system log text.
         EXPECT_FALSE(out.fileExists);
         EXPECT_FALSE(fs::exists(logPath().parent_path()));
         EXPECT_EQ(out.systemLog, "");
       }},
      {"level 2: debug lines go to the file only",
       [](platform::UserDefaults& d) {
         d.set("LoggingEnabled", true);
         d.set("LoggingLevel", 2);
       },
       {{kLogDebug, "Startup", "a debug line"}, {kLogInfo, "Startup", "an information line"}},
       [](const RunOutput& out) {
         // The level is right-aligned in 8 columns and the facility in 20, with two spaces after
         // each: "Startup" has 7 letters, so 13 + 2 = 15 spaces precede it.
         EXPECT_TRUE(has(out.file, "   DEBUG               Startup  a debug line\n")) << out.file;
         EXPECT_TRUE(has(out.file, "    INFO               Startup  an information line\n")) << out.file;
         EXPECT_FALSE(has(out.systemLog, "a debug line")) << out.systemLog;
         EXPECT_TRUE(has(out.systemLog, "com.vestamar.Startup: an information line")) << out.systemLog;
         EXPECT_TRUE(has(out.file, ">>  Log level: DEBUG  <<"));
       }},
      {"an include list keeps its facilities and the header, and ignores the exclude list",
       [](platform::UserDefaults& d) {
         d.set("LoggingEnabled", true);
         // The same facility is in both lists, so "kept" can appear only if the include list wins.
         d.set("LoggingInclude", PropertyArray{"Startup"});
         d.set("LoggingExclude", PropertyArray{"Startup"});
       },
       {{kLogNotice, "Startup", "kept"}, {kLogNotice, "Bookmark", "dropped"}},
       [](const RunOutput& out) {
         EXPECT_TRUE(has(out.file, "Startup  kept\n")) << out.file;
         EXPECT_FALSE(has(out.file, "dropped"));
         EXPECT_FALSE(has(out.systemLog, "dropped"));
         EXPECT_TRUE(has(out.file, ">>  Initializing Vestamar ZKT version 2.0 (7)  <<"));
         EXPECT_TRUE(has(out.file, ">>  Log includes: Startup  <<"));
         EXPECT_FALSE(has(out.file, "Log excludes"));
         EXPECT_TRUE(has(out.file, ">>  Shutting down logging  <<"));
       }},
      {"a long facility is cut in the file and whole in the system log",
       [](platform::UserDefaults& d) { d.set("LoggingEnabled", true); },
       {{kLogWarning, "QelresURLProtocolHandler", "slow"}},
       [](const RunOutput& out) {
         // The 24 letters of the facility are cut to the 20 of its column, which keeps the message
         // text aligned.
         EXPECT_TRUE(has(out.file, " WARNING  QelresURLProtocolHan  slow\n")) << out.file;
         EXPECT_TRUE(has(out.systemLog, "com.vestamar.QelresURLProtocolHandler: slow")) << out.systemLog;
       }},
      {"a percent sign is text",
       [](platform::UserDefaults& d) { d.set("LoggingEnabled", true); },
       {{kLogNotice, "Startup", "100% %s %n done"}},
       [](const RunOutput& out) {
         // Used as a printf format, this text would make %s and %n fetch arguments that do not
         // exist, so it has to come through unchanged.
         EXPECT_TRUE(has(out.file, "Startup  100% %s %n done\n")) << out.file;
         EXPECT_TRUE(has(out.systemLog, ": 100% %s %n done")) << out.systemLog;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The subtraction yields the case's index, giving defaults-0.plist to defaults-4.plist, so no
    // case inherits another's settings. It works only while c is a reference into the array.
    platform::UserDefaults defaults(home_.root() / ("defaults-" + std::to_string(&c - cases) + ".plist"));
    c.settings(defaults);
    c.check(run(defaults, c.lines));
    std::error_code ignored;
    // Removes the directory too, since the first case's check depends on its absence. The
    // error_code overload reports a failure without throwing.
    fs::remove_all(logPath().parent_path(), ignored);
  }
}

TEST_F(FrontEndLoggingTest, ASecondStartLeavesOnlyItsOwnLines) {
  defaults_.set("LoggingEnabled", true);
  RunOutput first = run({{kLogNotice, "Startup", "first run"}});
  EXPECT_TRUE(has(first.file, "first run"));
  // A different version lets the checks tell the two headers apart, not just the two messages.
  RunOutput second = run({{kLogNotice, "Startup", "second run"}}, {"2.1", "8"});
  EXPECT_FALSE(has(second.file, "first run")) << second.file;
  EXPECT_FALSE(has(second.file, "version 2.0"));
  EXPECT_TRUE(has(second.file, "second run"));
}

TEST_F(FrontEndLoggingTest, TheHeaderNamesTheSystemAndTheFacilityPrefixIsASetting) {
  defaults_.set("LoggingEnabled", true);
  RunOutput out = run({{kLogNotice, "Startup", "started"}}, {"2.0", "7", "org.example.study"});
  const std::string system = ">>  OS Version: " + platform::operatingSystemPrettyName() + "  <<\n";
  EXPECT_TRUE(has(out.file, system)) << out.file;
  EXPECT_TRUE(has(out.systemLog, "org.example.study.Startup: started")) << out.systemLog;
  // The header is logged with an empty facility, which leaves the prefix's dot directly before the
  // colon.
  EXPECT_TRUE(has(out.systemLog, "org.example.study.: >>  Initializing")) << out.systemLog;
}

}  // namespace

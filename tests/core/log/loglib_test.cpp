#include "core/log/loglib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sstream>

namespace {

using loglib::Entry;
using loglib::Logger;

TEST(LoglibNoise, FromVariable) {
  const std::pair<std::optional<std::string>, int> cases[] = {
      {std::nullopt, 2}, {"NOISY", 2}, {"noisy", 2},  {"CHATTY", 1}, {"chatty", 1}, {"QUIET", 0},
      {"quiet", 0},      {"Quiet", 2}, {"Chatty", 2}, {"Noisy", 2},  {"", 2},       {"1", 2},
  };
  for (const auto& [value, noise] : cases) EXPECT_EQ(Logger::noiseFrom(value), noise) << value.value_or("<unset>");
}

TEST(LoglibEntry, HeaderByNoiseKindCategoryAndFunction) {
  struct Case {
    int noise;
    int kind;
    const char* category;
    const char* function;
    const char* expected;
  };
  const Case cases[] = {
      {2, Entry::kEvent, nullptr, nullptr, "EVENT [f:60] "},
      {2, Entry::kTrace, nullptr, nullptr, "TRACE [f:60] "},
      {2, Entry::kDebug, nullptr, nullptr, "DEBUG [f:60] "},
      {2, Entry::kEvent, "index", "open", "EVENT [index*f:60] ( open ) "},
      {1, Entry::kEvent, "index", nullptr, "[index*f:60] "},
      {0, Entry::kEvent, "index", nullptr, ""},
      {0, Entry::kEvent, nullptr, "open", "( open ) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::ostringstream out;
    Logger logger(c.noise, out);
    Entry entry(logger, c.kind, true, out);
    entry.place("f", 60, c.function).writeHeader(c.category).stream() << "message";
    EXPECT_EQ(out.str(), std::string(c.expected) + "message");
  }
}

TEST(LoglibLogger, EntriesAtCreation) {
  std::ostringstream out;
  Logger logger(2, out);
  EXPECT_FALSE(logger.traceOn());
  EXPECT_FALSE(logger.debugEntry().enabled());
  EXPECT_TRUE(logger.eventEntry().enabled());
  EXPECT_TRUE(logger.traceEntry().enabled());
  EXPECT_EQ(logger.eventEntry().kind(), Entry::kEvent);
  EXPECT_EQ(logger.eventEntry().line(), -1);
  EXPECT_EQ(logger.eventEntry().file(), "");
  EXPECT_EQ(logger.eventEntry().function(), nullptr);
}

// The process's logger reads LOGLIB_NOISE once, on its creation; each case
// runs in a fresh process.
TEST(LoglibLoggerDeathTest, InstanceTakesNoiseFromEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<const char*, int> cases[] = {{"quiet", 0}, {"CHATTY", 1}, {"Noisy", 2}};
  for (const auto& [value, noise] : cases) {
    EXPECT_EXIT(
        {
          ::setenv("LOGLIB_NOISE", value, 1);
          int first = Logger::instance().noise();
          ::setenv("LOGLIB_NOISE", "quiet", 1);
          std::exit(first * 10 + Logger::instance().noise());
        },
        ::testing::ExitedWithCode(noise * 11), "")
        << value;
  }
}

TEST(LoglibLogger, EventMacroWritesHeaderMessageAndNewline) {
  testing::internal::CaptureStdout();
  int line = __LINE__ + 1;
  LOGLIB_EVENT("cat", "loaded " << 3 << " keys");
  std::string out = testing::internal::GetCapturedStdout();
  std::string place = std::string(__FILE__) + ":" + std::to_string(line) + "] ";
  switch (Logger::instance().noise()) {
    case 2: EXPECT_EQ(out, "EVENT [cat*" + place + "loaded 3 keys\n"); break;
    case 1: EXPECT_EQ(out, "[cat*" + place + "loaded 3 keys\n"); break;
    default: EXPECT_EQ(out, "loaded 3 keys\n"); break;
  }
}

}  // namespace

namespace {

TEST(LoglibLogger, DebugSwitchFromTheEnvironmentValue) {
  const struct {
    std::optional<std::string> value;
    bool on;
  } cases[] = {{std::nullopt, false}, {"", false}, {"1", true},   {"on", true},  {"Yes", true},
               {"TRUE", true},       {"0", false}, {"off", false}, {"NOISY", false}};
  for (const auto& c : cases) EXPECT_EQ(loglib::Logger::traceFrom(c.value), c.on) << c.value.value_or("(none)");
}

TEST(LoglibLogger, TraceEntriesFollowTheDebugSwitch) {
  loglib::Logger& logger = loglib::Logger::instance();
  const bool before = logger.traceOn();
  for (bool on : {false, true}) {
    logger.setTraceOn(on);
    testing::internal::CaptureStdout();
    LOGLIB_TRACE("Test", "switch entry " << 7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("switch entry 7\n") != std::string::npos, on) << out;
  }
  logger.setTraceOn(before);
}

}  // namespace

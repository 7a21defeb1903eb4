/*
 * Tests the noise-controlled logger at three depths: parsing of the environment values, Entry
 * objects writing to a string stream, and the LOGLIB macros writing to standard output through the
 * process's single Logger. An Entry collects its header and message and hands them over whole when
 * it is destroyed, which the nesting and threading tests rely on. Tests with their own Logger are
 * independent of the environment; those using Logger::instance() must work with whatever noise the
 * run was started with.
 */
#include "core/log/loglib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using loglib::Entry;
using loglib::Logger;

TEST(LoglibNoise, FromVariable) {
  // A word counts in all capitals or all small letters only. Quiet and Chatty in mixed case fall
  // back to 2, just like an unset, empty or unknown value.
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
  // Noise 2 prints kind and place, noise 1 the place alone, noise 0 neither. The function name
  // does not depend on noise: with noise 0, open still gives its bracketed part.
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
    {
      // This logger's trace switch is off by default, yet a kTrace Entry built directly is
      // written; the switch shows its effect through LOGLIB_TRACE.
      Entry entry(logger, c.kind, "f", 60, c.function);
      entry.writeHeader(c.category).stream() << "message";
      EXPECT_EQ(out.str(), "") << "an entry is written when it ends, whole";
    }
    // Debug entries are off: nothing of them is written.
    EXPECT_EQ(out.str(), c.kind == Entry::kDebug ? std::string() : std::string(c.expected) + "message");
  }
}

TEST(LoglibEntry, AnEntryWrittenWhileAnotherIsUnderWayKeepsItsOwnText) {
  std::ostringstream out;
  Logger logger(0, out);
  {
    Entry outer(logger, Entry::kEvent, "f", 1, nullptr);
    outer.stream() << "outer ";
    {
      Entry inner(logger, Entry::kEvent, "f", 2, nullptr);
      // The inner entry ends first and so is written first. Its hex setting must not reach the
      // outer entry, which prints 255 in decimal afterwards.
      inner.stream() << std::hex << 255 << "\n";
    }
    outer.stream() << 255 << "\n";
  }
  // The outer entry's hex leaves the next entry's numbers alone.
  {
    Entry hex(logger, Entry::kEvent, "f", 3, nullptr);
    hex.stream() << std::hex << 255 << "\n";
  }
  // The temporary Entry dies at the end of this statement, so its text is in out before the
  // comparison.
  Entry(logger, Entry::kEvent, "f", 4, nullptr).stream() << 255 << "\n";
  EXPECT_EQ(out.str(), "ff\nouter 255\nff\n255\n");
}

TEST(LoglibLogger, EntriesFromManyThreadsStayWhole) {
  constexpr int kThreads = 8;
  constexpr int kEntries = 1000;
  testing::internal::CaptureStdout();
  // Must equal the line of the LOGLIB_EVENT call in the lambda, four lines down; adding or
  // removing a line between them breaks the expected header.
  const int line = __LINE__ + 4;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kEntries; ++i) LOGLIB_EVENT("threads", "thread " << t << " entry " << i << " of " << kEntries);
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::string out = testing::internal::GetCapturedStdout();

  const std::string place = "[threads*" + std::string(__FILE__) + ":" + std::to_string(line) + "] ";
  const int noise = Logger::instance().noise();
  // Rebuilds the header for the noise in force, so the test holds under any LOGLIB_NOISE; at 0 the
  // lines start directly with the message.
  const std::string header = noise == 2 ? "EVENT " + place : noise == 1 ? place : std::string();
  // Each thread's entries come whole and in its own order.
  int next[kThreads] = {};
  std::istringstream lines(out);
  std::string text;
  int count = 0;
  while (std::getline(lines, text)) {
    ++count;
    ASSERT_EQ(text.compare(0, header.size(), header), 0) << "line " << count << ": " << text;
    int thread = -1;
    int entry = -1;
    int of = -1;
    char rest = 0;
    // The final %c catches anything after the third number: a clean line converts 3 items, while
    // one with trailing text converts 4 and fails.
    ASSERT_EQ(std::sscanf(text.c_str() + header.size(), "thread %d entry %d of %d%c", &thread, &entry, &of, &rest), 3)
        << "line " << count << ": " << text;
    ASSERT_TRUE(thread >= 0 && thread < kThreads) << text;
    // Threads may interleave in any way, but each one's own entries must count up from 0 with no
    // gap or repeat.
    ASSERT_EQ(entry, next[thread]) << text;
    ASSERT_EQ(of, kEntries) << text;
    ++next[thread];
  }
  EXPECT_EQ(count, kThreads * kEntries);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
}

TEST(LoglibLogger, EntriesAtCreation) {
  std::ostringstream out;
  Logger logger(2, out);
  EXPECT_FALSE(logger.traceOn());
  EXPECT_TRUE(Logger(2, out, true).traceOn());
  // Asked of the kind alone, without a logger: trace counts as enabled here even though traceOn is
  // false, so the two are separate conditions.
  EXPECT_FALSE(Logger::enabled(Entry::kDebug));
  EXPECT_TRUE(Logger::enabled(Entry::kEvent));
  EXPECT_TRUE(Logger::enabled(Entry::kTrace));
  // A file left out is written empty.
  Entry(logger, Entry::kEvent, nullptr, 7, nullptr).writeHeader(nullptr).stream() << "x";
  EXPECT_EQ(out.str(), "EVENT [:7] x");
}

// The process's logger reads LOGLIB_NOISE once, on its creation; each case
// runs in a fresh process.
TEST(LoglibLoggerDeathTest, InstanceTakesNoiseFromEnvironment) {
  // The threadsafe style runs the test program anew for the child, so its Logger instance does not
  // exist before setenv.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<const char*, int> cases[] = {{"quiet", 0}, {"CHATTY", 1}, {"Noisy", 2}};
  for (const auto& [value, noise] : cases) {
    // The exit code packs two readings, ten times the first plus the second. CHATTY gives 11;
    // reading the variable again after it became quiet would give 10.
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
  // The instance's noise comes from the environment of the run, so the expected header is chosen
  // to match it.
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
  // The instance is shared by the whole process, so its switch is remembered here and put back at
  // the end.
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

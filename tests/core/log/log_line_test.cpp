/*
 * Checks the exact layout of a log line and the name printed for each level, using a fixed clock
 * value so that the expected text never depends on the time of the run.
 */
#include "core/log/log_line.h"

#include <gtest/gtest.h>

namespace {

std::tm clockAt(int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mday = 13;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(LogLine, ExactFormat) {
  struct Case {
    long microseconds;
    int level;
    const char* facility;
    const char* text;
    const char* expected;
  };
  // The level is right-aligned to 7 characters and the facility to 20, each after two spaces.
  // Microseconds are rounded to milliseconds: 12345 gives 012 and 400 gives 000. Percent signs in
  // the text are printed as they stand.
  const Case cases[] = {
      {0, 5, "XmlDom", "loaded", "13:05:09.000   NOTICE                XmlDom  loaded\n"},
      {12345, 3, "MmapFile", "x", "13:05:09.012    ERROR              MmapFile  x\n"},
      // The millisecond field rounds, so 999.7 ms shows as 1000.
      {999700, 7, "A", "", "13:05:09.1000    DEBUG                     A  \n"},
      // Facilities longer than 20 characters are cut.
      {400, 6, "ABCDEFGHIJKLMNOPQRSTUVWXY", "t", "13:05:09.000     INFO  ABCDEFGHIJKLMNOPQRST  t\n"},
      {0, 4, "", "100% %s %d", "13:05:09.000  WARNING                        100% %s %d\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatLogLine(clockAt(13, 5, 9), c.microseconds, c.level, c.facility, c.text), c.expected);
  }
}

TEST(LogLine, LevelNames) {
  // In this table, numbers on either side of 4 to 7 read as ERROR, negative ones included.
  const std::pair<int, const char*> cases[] = {{7, "DEBUG"}, {6, "INFO"},  {5, "NOTICE"}, {4, "WARNING"},
                                               {3, "ERROR"}, {9, "ERROR"}, {0, "ERROR"},  {2, "ERROR"},
                                               {-1, "ERROR"}};
  for (const auto& [level, name] : cases) EXPECT_STREQ(LogLevelName(level), name) << level;
}

}  // namespace

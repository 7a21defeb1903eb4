#include "core/log/log_line.h"

#include <cstdio>

const char* LogLevelName(int level) {
  switch (level) {
    case 7: return "DEBUG";
    case 6: return "INFO";
    case 5: return "NOTICE";
    case 4: return "WARNING";
    default: return "ERROR";
  }
}

std::string FormatLogLine(const std::tm& localTime, long microseconds, int level,
                          std::string_view facility, std::string_view text) {
  char clock[16];
  if (std::strftime(clock, sizeof clock, "%T", &localTime) == 0) clock[0] = '\0';

  // The facility goes through %s, so it must be NUL-terminated; the text is
  // appended as it stands, since it may hold NULs or anything else.
  std::string facilityText(facility);
  char head[96];
  int n = std::snprintf(head, sizeof head, "%8s.%03.0f  %7s  %20.20s  ", clock,
                        static_cast<double>(microseconds) / 1000.0, LogLevelName(level),
                        facilityText.c_str());
  std::string line;
  if (n > 0) line.assign(head, static_cast<size_t>(n) < sizeof head ? n : sizeof head - 1);
  line.append(text).push_back('\n');
  return line;
}

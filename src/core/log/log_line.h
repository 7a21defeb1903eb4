// The log file's line format.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// "DEBUG", "INFO", "NOTICE", "WARNING", and "ERROR" for every other number.
const char* LogLevelName(int level);

// One file line: local time "%T", milliseconds rounded (so 999.7 shows as
// 1000), level name in 7 columns, facility right-aligned and cut to 20 bytes,
// then the text and a newline.
std::string FormatLogLine(const std::tm& localTime, long microseconds, int level,
                          std::string_view facility, std::string_view text);

// The lines of a captured log without their clocks, for comparing whole
// lines: "<LEVEL> <facility>: <message>", such as
// "WARNING ExecuteCommand: Unhandled command: JUMP".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/captured_log.h"

namespace vestamar::test {

inline std::vector<std::string> logLines(const CapturedLog& log) {
  std::vector<std::string> lines;
  const std::string all = log.text();
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string_view line(all.data() + start, end - start);
    start = end + 1;
    // "HH:MM:SS.mmm  LEVEL  facility  message": the clock, then two words.
    std::size_t level = line.find_first_not_of(' ', line.find("  "));
    std::size_t levelEnd = line.find(' ', level);
    std::size_t facility = line.find_first_not_of(' ', levelEnd);
    std::size_t facilityEnd = line.find("  ", facility);
    if (level == std::string_view::npos || facility == std::string_view::npos ||
        facilityEnd == std::string_view::npos) {
      lines.emplace_back(line);
      continue;
    }
    lines.push_back(std::string(line.substr(level, levelEnd - level)) + " " +
                    std::string(line.substr(facility, facilityEnd - facility)) + ": " +
                    std::string(line.substr(facilityEnd + 2)));
  }
  return lines;
}

}  // namespace vestamar::test

// The system log: syslog(3), with every message also copied to standard error.
#pragma once

#include <string_view>

namespace platform {

class SystemLog {
 public:
  // Sends "<facilityKey>: <text>" at the given syslog level (3 error ... 7
  // debug). The text is data, never a format. Failures are ignored.
  static void write(int level, std::string_view facilityKey, std::string_view text);

  // Lets through only the levels whose bit is set (bit n for level n).
  static void setLevelMask(int mask);
};

}  // namespace platform

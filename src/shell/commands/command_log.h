// The executor's log lines: facility "ExecuteCommand", written only when the
// front end's logging lets the level through.
#pragma once

#include <string>

#include "core/log/log.h"

namespace shell {

inline void logCommand(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, "ExecuteCommand", text);
}

}  // namespace shell

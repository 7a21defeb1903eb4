// The log facility of the WordLink model. Lines are written only when the
// log level lets them through.
#pragma once

#include "core/log/log.h"

namespace bridge::wordlink_detail {

inline constexpr const char* kFacility = "WordLink";

template <class... Arguments>
void Log(int level, const char* format, Arguments... arguments) {
  if (LogLevelEnabled(level)) LogMessage(level, kFacility, format, arguments...);
}

}  // namespace bridge::wordlink_detail

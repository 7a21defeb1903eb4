// Index reads of the navigator throw the file layer's errors on a damaged
// index; every operation turns them into its failed answer, with a log line.
// Also the one-past end of a stored inclusive end.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "core/log/log.h"
#include "core/util/runtime_error.h"

namespace KardoRes {

inline std::int32_t OnePast(std::int32_t end) {
  return end == std::numeric_limits<std::int32_t>::max() ? end : end + 1;
}

template <typename Result, typename Call>
Result Guarded(Result failed, Call call) {
  try {
    return call();
  } catch (const util::RuntimeError& error) {
    if (LogLevelEnabled(kLogWarning)) LogMessage(kLogWarning, "DataType", "%s", error.description().c_str());
    return failed;
  }
}

}  // namespace KardoRes

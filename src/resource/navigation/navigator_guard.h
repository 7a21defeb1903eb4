// Index reads of the navigator throw the file layer's errors on a damaged
// index; every operation turns them into its failed answer, with a log line.
#pragma once

#include <utility>

#include "core/log/log.h"
#include "core/util/runtime_error.h"

namespace KardoRes {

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

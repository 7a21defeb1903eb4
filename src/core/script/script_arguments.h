// How host methods read the arguments scripts pass them, and the parameter
// check that fails a call: the check's text reaches the script as an
// exception, and the log gets a line naming where the check failed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/script_value.h"

namespace script {

using Arguments = std::span<const platform::ScriptValue>;

// Where a parameter check sits, for the log line. Taken from the compiler
// builtins rather than std::source_location, which clang 14 (the fuzzing
// compiler) cannot compile against this standard library.
struct CheckSite {
  const char* function = "";
  const char* file = "";
  unsigned line = 0;

  static constexpr CheckSite current(const char* function = __builtin_FUNCTION(),
                                     const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE()) {
    return CheckSite{function, file, line};
  }
};

// Null, or undefined (also an argument the script left out).
inline bool IsNone(const platform::ScriptValue& value) { return value.isNull() || value.isUndefined(); }

// Logs "Invalid parameter not satisfying: <condition>" with the place of the
// check and throws it as a platform::ScriptException.
[[noreturn]] void FailParameterCheck(const char* condition,
                                     CheckSite where = CheckSite::current());

inline void CheckParameter(bool satisfied, const char* condition,
                           CheckSite where = CheckSite::current()) {
  if (!satisfied) FailParameterCheck(condition, where);
}

// A text argument the method cannot do without; `condition` names the check
// the way it reads when it fails.
const std::string& RequiredText(Arguments arguments, std::size_t index, const char* condition,
                                CheckSite where = CheckSite::current());

// An optional text argument: a string, a number's digits, else empty.
std::string OptionalText(Arguments arguments, std::size_t index);

// An integer parameter: the integer part of the script's number, taken
// modulo 2^32 as scripts do; text is read as a number; anything else is 0.
std::int32_t IntegerArgument(const platform::ScriptValue& value);

// A script number as a 32-bit signed value; what does not fit is cut to the
// nearest end, a non-number is 0.
std::int32_t ClampedInt32(const platform::ScriptValue& value);

}  // namespace script

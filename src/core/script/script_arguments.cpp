/*
 * Turns script values into C++ values and raises failed parameter checks. Numbers reach 32 bits in
 * two ways: IntegerArgument wraps modulo 2^32, while ClampedInt32 stops at the nearest end.
 * FailParameterCheck throws and does not return, so code after a check can rely on its condition.
 */
#include "core/script/script_arguments.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/log/log.h"

namespace script {

namespace {

constexpr const char* kFacility = "Script";

// fmod keeps the sign, so a negative remainder is moved up by 2^32 before the unsigned cast, which
// is undefined for values such as -1. Thus -1 passes through 4294967295 and comes out as -1, and
// 4294967297 gives 1.
std::int32_t WrapToInt32(double number) {
  if (!std::isfinite(number)) return 0;
  const double wrapped = std::fmod(std::trunc(number), 4294967296.0);
  const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(positive));
}

// The number a text reads as, as a script reads it: blanks around it are
// allowed, an empty text is 0, anything else is not a number.
double TextNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return 0;
  const std::size_t last = text.find_last_not_of(" \t\n\r\f\v");
  const std::string trimmed = text.substr(first, last - first + 1);
  char* end = nullptr;
  const double number = std::strtod(trimmed.c_str(), &end);
  // strtod stops at the first character it cannot use: "12px" leaves end short of the text's end
  // and gives NaN, which WrapToInt32 turns into 0.
  return end == trimmed.c_str() + trimmed.size() ? number : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void FailParameterCheck(const char* condition, CheckSite where) {
  if (LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, kFacility, "Invalid parameter not satisfying: %s (%s, %s:%u)", condition,
               where.function, where.file, where.line);
  }
  throw platform::ScriptException(std::string("Invalid parameter not satisfying: ") + condition);
}

const std::string& RequiredText(Arguments arguments, std::size_t index, const char* condition,
                                CheckSite where) {
  // The index is tested first, so an argument the script left out fails the same check as one of
  // the wrong type.
  if (index >= arguments.size() || !arguments[index].isString()) FailParameterCheck(condition, where);
  return arguments[index].asString();
}

std::string OptionalText(Arguments arguments, std::size_t index) {
  if (index >= arguments.size()) return {};
  if (arguments[index].isString()) return arguments[index].asString();
  if (arguments[index].isNumber()) {
    const double number = arguments[index].asNumber();
    // A whole number below 1e15 fits long long exactly and prints without a fraction: 3.0 gives
    // "3", while 2.5 falls through and gives "2.500000".
    if (std::trunc(number) == number && std::fabs(number) < 1e15) return std::to_string(static_cast<long long>(number));
    return std::to_string(number);
  }
  return {};
}

std::int32_t IntegerArgument(const platform::ScriptValue& value) {
  if (value.isNumber()) return WrapToInt32(value.asNumber());
  if (value.isString()) return WrapToInt32(TextNumber(value.asString()));
  return 0;
}

std::int32_t ClampedInt32(const platform::ScriptValue& value) {
  if (!value.isNumber() || std::isnan(value.asNumber())) return 0;
  const double number = value.asNumber();
  // Both ends are tested before the cast, because converting a double outside the int32_t range is
  // undefined; 3e9 gives 2147483647.
  if (number >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (number <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(number);
}

}  // namespace script

/*
 * Checks typed text by building its number digit by digit, then comparing it with the range.
 */
#include "shell/util/integer_formatter.h"

namespace shell {

bool IntegerNumberFormatter::isPartialStringValid(std::string_view text, std::string* error) const {
  auto refuse = [error](const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
  };
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return refuse("Input contains one or more non-numeric characters");
    // Past 2^32 every value is out of any range; stop growing there.
    if (value <= UINT32_MAX) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (text.empty() || length_ == 0) return true;
  // The unsigned subtraction wraps below the location, so one comparison covers both ends: with
  // location 5 and length 3, the value 4 gives 4294967295 and is refused.
  if (value > UINT32_MAX || static_cast<std::uint32_t>(value) - location_ >= length_)
    return refuse("Input is out of range");
  return true;
}

}  // namespace shell

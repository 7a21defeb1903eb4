// The check behind integer-only text fields: each partial text the user types
// must be digits, and within the allowed range when one is set. The field
// beeps on a refusal and keeps its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

class IntegerNumberFormatter {
 public:
  // Location ≤ value < location + length; length 0 allows any digits.
  void setRange(std::uint32_t location, std::uint32_t length) {
    location_ = location;
    length_ = length;
  }

  // True when the text may stand; otherwise `error` says why ("Input contains
  // one or more non-numeric characters", "Input is out of range").
  bool isPartialStringValid(std::string_view text, std::string* error = nullptr) const;

 private:
  std::uint32_t location_ = 0;
  std::uint32_t length_ = 0;
};

}  // namespace shell

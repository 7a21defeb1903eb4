/*
 * Turns the text of one field into a 32-bit value, passing over white space, sign and base prefix
 * before it gathers digits.
 */
#include "refs/scr/scr_number.h"

#include <limits>

namespace refs {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 is above every base used here, so any other character ends the number.
  return 99;
}

}  // namespace

std::uint32_t ReadFieldValue(std::string_view text) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && text[at] == '0') {
    base = 8;
    // The prefix counts only with a hexadecimal digit after it; a bare "0x" is read as octal 0 and
    // stops at the x.
    if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') && digitValue(text[at + 2]) < 16) {
      base = 16;
      at += 2;
    }
  }
  std::uint64_t value = 0;
  bool overflow = false;
  for (; at < text.size() && digitValue(text[at]) < base; ++at) {
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(text[at]));
    if (value > kLargest) {
      overflow = true;
      value = kLargest;
    }
  }
  if (overflow) return static_cast<std::uint32_t>(kLargest);
  // A minus sign wraps modulo 2^32: "-1" gives 4294967295, and the mask brings "-0" back to 0.
  return static_cast<std::uint32_t>(negative ? (kLargest + 1 - value) & kLargest : value);
}

}  // namespace refs

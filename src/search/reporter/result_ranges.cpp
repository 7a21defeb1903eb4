/*
 * Reads numbers and windows from text without ever failing: digits are taken up to the first other
 * character, and values too large are held at the 32-bit limit.
 */
#include "search/reporter/result_ranges.h"

#include <algorithm>
#include <limits>

namespace KardoRes::reporter {
namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();

template <class Char>
std::uint32_t LeadingNumber(std::basic_string_view<Char> text) {
  std::uint64_t value = 0;
  for (Char c : text) {
    if (c < Char('0') || c > Char('9')) break;
    // Holding the value at every digit keeps the sum in range: at most 4294967295 * 10 + 9, which
    // fits 64 bits easily.
    value = std::min(kLargest, value * 10 + static_cast<std::uint64_t>(c - Char('0')));
  }
  return static_cast<std::uint32_t>(value);
}

template <class Char>
ResultRange ParseRange(std::basic_string_view<Char> text, ResultRange defaults) {
  ResultRange range = defaults;
  if (!text.empty() && text.front() != Char('-')) {
    const auto hyphen = text.find(Char('-'));
    range.start = LeadingNumber(text.substr(0, hyphen));
    if (hyphen == std::basic_string_view<Char>::npos) {
      range.end = range.start;
    } else if (hyphen + 1 < text.size()) {
      range.end = LeadingNumber(text.substr(hyphen + 1));
    }
  }
  range.start = std::max(range.start, defaults.start);
  range.end = std::min(range.end, defaults.end);
  // With defaults 0 to 99, "5-200" becomes 5 to 99. But "150" becomes 150 to 150, past the default
  // end, so callers must still test against their count.
  range.end = std::max(range.end, range.start);
  return range;
}

}  // namespace

ResultRange ParseResultRange(std::u16string_view text, ResultRange defaults) { return ParseRange(text, defaults); }

ResultRange ParseResultRange(std::string_view text, ResultRange defaults) { return ParseRange(text, defaults); }

std::uint32_t ParseDecimal(std::string_view text) { return LeadingNumber(text); }

std::uint32_t AddCounts(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>(std::min(kLargest, static_cast<std::uint64_t>(a) + b));
}

}  // namespace KardoRes::reporter

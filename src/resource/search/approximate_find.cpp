#include "resource/search/approximate_find.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/unicode/wide_text.h"

namespace {

// The pattern's character masks: bit i of a unit's mask is set when the
// pattern's unit i is that unit. Units below 128 are looked up directly, the
// others (at most 64 distinct) by bisection.
class CharacterMasks {
 public:
  CharacterMasks(const char16_t* pattern, std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      const char16_t unit = pattern[i];
      if (unit < kDirect) {
        direct_[unit] |= bit;
        continue;
      }
      auto found = std::lower_bound(others_.begin(), others_.end(), unit,
                                    [](const auto& entry, char16_t u) { return entry.first < u; });
      if (found == others_.end() || found->first != unit) found = others_.insert(found, {unit, 0});
      found->second |= bit;
    }
  }

  std::uint64_t operator[](char16_t unit) const {
    if (unit < kDirect) return direct_[unit];
    const auto found = std::lower_bound(others_.begin(), others_.end(), unit,
                                        [](const auto& entry, char16_t u) { return entry.first < u; });
    return found != others_.end() && found->first == unit ? found->second : 0;
  }

 private:
  static constexpr char16_t kDirect = 128;
  std::array<std::uint64_t, kDirect> direct_{};
  std::vector<std::pair<char16_t, std::uint64_t>> others_;
};

}  // namespace

std::int32_t ApproximateFind(const char16_t* text, const char16_t* pattern, std::int32_t k) {
  const std::uint32_t m = std::min(WideStrLen(pattern), kApproximatePatternUnits);
  if (m == 0 || k < 0) return -1;
  const std::uint32_t n = WideStrLen(text);
  // Row m already matches at the first unit, so rows past it never record a
  // match with fewer errors: they need not be kept, whatever k is.
  const std::int32_t rows = static_cast<std::int32_t>(std::min<std::int64_t>(k, m));
  const CharacterMasks masks(pattern, m);
  const std::uint64_t matchBit = std::uint64_t{1} << (m - 1);

  std::vector<std::uint64_t> previous(static_cast<std::size_t>(rows) + 1);
  std::vector<std::uint64_t> current(previous.size());
  // Row d starts with its d lowest bits set (d is at most 64).
  for (std::int32_t d = 1; d <= rows; ++d) previous[d] = d < 64 ? (std::uint64_t{1} << d) - 1 : ~std::uint64_t{0};

  std::int32_t recordedErrors = -1;
  std::int64_t recordedEnd = -1;
  std::int64_t lookAhead = -1;
  const auto answer = [&] { return static_cast<std::int32_t>(std::max<std::int64_t>(recordedEnd - m + 1, 0)); };
  for (std::uint32_t j = 0; j < n; ++j) {
    const std::uint64_t mask = masks[text[j]];
    for (std::int32_t d = 0; d <= rows; ++d) {
      std::uint64_t row = ((previous[d] << 1) | 1) & mask;
      if (d > 0) row |= previous[d - 1] | ((previous[d - 1] | current[d - 1]) << 1) | 1;
      current[d] = row;
      if ((row & matchBit) == 0) continue;
      if (recordedErrors < 0) {
        recordedErrors = d;
        recordedEnd = j;
        lookAhead = 2 * std::int64_t{k} + 1;
      } else if (d < recordedErrors) {
        recordedErrors = d;
        recordedEnd = j;
      }
    }
    if (lookAhead >= 0 && --lookAhead == 0) return answer();
    std::swap(previous, current);
  }
  return recordedErrors >= 0 ? answer() : -1;
}

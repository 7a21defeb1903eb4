// Reads Ugaritic text in the legacy private-use encoding (U+FFA00 to
// U+FFEFF) as standard Unicode Ugaritic letters, so that words typed either
// way index and compare alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace SearchUtil {

class CUgariticNormalizer {
 public:
  // Starts over the 16-bit text [begin, end).
  void Init(const char16_t* begin, const char16_t* end);

  // The next code point, or 0 when the text is used up. Numerals and
  // ligatures expand to several letters, handed out one per call. A lone
  // surrogate passes as itself.
  char32_t Next();

 private:
  // The longest expansion of one input character.
  static constexpr size_t kMaxExpansion = 6;

  const char16_t* position_ = nullptr;
  const char16_t* end_ = nullptr;
  std::array<char32_t, kMaxExpansion> pending_{};
  size_t pendingStart_ = 0;
  size_t pendingCount_ = 0;
};

}  // namespace SearchUtil

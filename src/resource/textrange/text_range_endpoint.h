// One end of a text range: where it lies across the whole title, in which
// article and at which index offset of it, and optionally the position in
// the paragraph list's own units that the walk takes in place of the
// offset. Four 32-bit values, all -1 until set.
#pragma once

#include <cstdint>

namespace KardoRes {

struct CKardoResourceTextRangeEndpoint {
  static constexpr std::int32_t kUnset = -1;
  static constexpr std::uint32_t kNoArticle = 0xFFFFFFFF;

  // The article's cumulative start plus the offset.
  std::int32_t m_nLinear = kUnset;
  std::uint32_t m_nArticle = kNoArticle;
  // Index offset inside the article: the header list's index positions
  // first, then the body list's.
  std::int32_t m_nOffset = kUnset;
  // A list (non-index) position that replaces the offset when text is
  // walked; -1 when not given.
  std::int32_t m_nRawOffset = kUnset;

  bool IsSet() const { return m_nArticle != kNoArticle; }
  friend bool operator==(const CKardoResourceTextRangeEndpoint&, const CKardoResourceTextRangeEndpoint&) = default;
};

}  // namespace KardoRes

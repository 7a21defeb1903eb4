/*
 * Treats a hit as the half-open stretch from its offset up to its end, so two hits that merely
 * touch do not overlap, and orders, compares and merges hits on that basis.
 */
#include "indexes/hits/index_hit.h"

namespace indexes {
namespace {

// Ends are computed in 64 bits: hits come from files, and a crafted offset
// and length must not overflow.
std::int64_t End(const CIndexHit& hit) { return std::int64_t{hit.offset} + hit.length; }

template <typename T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

}  // namespace

bool CIndexHit::Contains(const CIndexHit& other) const {
  return article == other.article && offset <= other.offset && End(*this) >= End(other);
}

bool CIndexHit::Overlaps(const CIndexHit& other) const {
  return article == other.article && End(*this) > other.offset && offset < End(other);
}

int CIndexHit::Compare(const CIndexHit& a, const CIndexHit& b) {
  if (a.article != b.article) return Order(a.article, b.article);
  if (a.offset != b.offset) return Order(a.offset, b.offset);
  // Unsigned, so a length of -1 sorts after 5.
  return Order(static_cast<std::uint32_t>(a.length), static_cast<std::uint32_t>(b.length));
}

void CIndexHit::Extend(const CIndexHit& other) {
  // Offset 10, length 5, extended by offset 4, length 20: the length becomes 11 and the offset 4,
  // then the end 24 beats 15 and makes it 20.
  std::int64_t newLength = length;
  if (other.offset < offset) {
    newLength += std::int64_t{offset} - other.offset;
    offset = other.offset;
  }
  if (End(other) > offset + newLength) newLength = End(other) - offset;
  length = static_cast<std::int32_t>(newLength);
}

}  // namespace indexes

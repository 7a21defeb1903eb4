// A hit: a stretch of text in a resource, as article, offset and length.
#pragma once

#include <cstdint>

namespace indexes {

struct CIndexHit {
  std::int32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t length = 0;

  // Same article, and `other` lies wholly inside this hit.
  bool Contains(const CIndexHit& other) const;
  // Same article, and the two share at least one position.
  bool Overlaps(const CIndexHit& other) const;
  // By article, then offset, then length (unsigned); -1, 0 or 1.
  static int Compare(const CIndexHit& a, const CIndexHit& b);
  // Grows this hit to cover `other` as well; the articles are not checked.
  void Extend(const CIndexHit& other);
};

}  // namespace indexes

// The hits of the text query language: a word hit is a span of an article;
// a verse hit is a word hit placed in a verse of the resource's
// versification. Streams of hits run in hit order: article, then offset,
// then length, all ascending.
#pragma once

#include <algorithm>
#include <cstdint>

#include "refs/ref/ref.h"

namespace KardoRes {

// Plain data, left uninitialized in a hit array's spare room.
struct SearchWordHit {
  int32_t article;
  int32_t offset;
  int32_t length;

  // Computed wide: offsets and lengths come from index files.
  int64_t End() const { return int64_t{offset} + length; }

  friend bool operator==(const SearchWordHit&, const SearchWordHit&) = default;
};

struct SearchVerseHit {
  SearchWordHit hit;
  refs::CRef ref;

  int32_t Verse() const { return ref.GetNumber(); }

  friend bool operator==(const SearchVerseHit& a, const SearchVerseHit& b) {
    return a.hit == b.hit && a.ref.GetNumber() == b.ref.GetNumber();
  }
};

// Negative, zero or positive as a comes before, equals or follows b.
inline int CompareHits(const SearchWordHit& a, const SearchWordHit& b) {
  if (a.article != b.article) return a.article < b.article ? -1 : 1;
  if (a.offset != b.offset) return a.offset < b.offset ? -1 : 1;
  if (a.length != b.length) return a.length < b.length ? -1 : 1;
  return 0;
}

// Same article, and each starts before the other ends.
inline bool HitsOverlap(const SearchWordHit& a, const SearchWordHit& b) {
  return a.article == b.article && a.offset < b.End() && b.offset < a.End();
}

// Same article, and inner lies inside outer.
inline bool HitContains(const SearchWordHit& outer, const SearchWordHit& inner) {
  return outer.article == inner.article && inner.offset >= outer.offset && inner.End() <= outer.End();
}

// From the smaller start to the larger end (of hits in one article).
inline SearchWordHit UniteHits(const SearchWordHit& a, const SearchWordHit& b) {
  const int32_t start = std::min(a.offset, b.offset);
  const int64_t end = std::max(a.End(), b.End());
  return {a.article, start, static_cast<int32_t>(std::min<int64_t>(end - start, INT32_MAX))};
}

}  // namespace KardoRes

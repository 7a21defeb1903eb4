// What the counted operators share: an operand stream whose hits already
// read can be looked back over, and the windows n words or n verses around
// a position.
#pragma once

#include <cstdint>
#include <vector>

#include "search/textquery/hit_streams.h"
#include "search/textquery/search_node.h"

namespace refs {
class CRefMap;
}

namespace KardoRes {

class IArticleWords;

// An operand stream read forward, with its hits already read kept for
// looking back: an operator's own array holds them; for any other node they
// are copied as they are read.
template <class S>
class LookBackStream {
 public:
  using Hit = typename S::Hit;

  explicit LookBackStream(CSearchNode& node)
      : node_(&node), op_(node.IsOperator() ? static_cast<CSearchOperator*>(&node) : nullptr) {}

  const Hit* Current() const { return S::Current(*node_); }
  const Hit* Next() {
    const Hit* hit = S::Next(*node_);
    if (hit != nullptr && op_ == nullptr) history_.push_back(*hit);
    return hit;
  }
  // Hits read so far; the current one, when there is one, is the last.
  int32_t ReadCount() const;
  const Hit& ReadAt(int32_t i) const;

  // Advance while the current hit comes before (article, offset).
  const Hit* SkipToPosition(int32_t article, int32_t offset) {
    const Hit* hit = Current();
    while (hit != nullptr && (S::Span(*hit).article < article ||
                              (S::Span(*hit).article == article && S::Span(*hit).offset < offset))) {
      hit = Next();
    }
    return hit;
  }
  // Advance while the current verse is below verse.
  const Hit* SkipToVerse(int64_t verse) {
    const Hit* hit = Current();
    while (hit != nullptr && S::Unit(*hit) < verse) hit = Next();
    return hit;
  }

 private:
  CSearchNode* node_;
  CSearchOperator* op_;
  std::vector<Hit> history_;
};

template <>
inline int32_t LookBackStream<WordStream>::ReadCount() const {
  return op_ != nullptr ? op_->GetWordHitIndex() : static_cast<int32_t>(history_.size());
}
template <>
inline int32_t LookBackStream<VerseStream>::ReadCount() const {
  return op_ != nullptr ? op_->GetVerseHitIndex() : static_cast<int32_t>(history_.size());
}
template <>
inline const SearchWordHit& LookBackStream<WordStream>::ReadAt(int32_t i) const {
  return op_ != nullptr ? op_->WordHitAt(i) : history_[static_cast<size_t>(i)];
}
template <>
inline const SearchVerseHit& LookBackStream<VerseStream>::ReadAt(int32_t i) const {
  return op_ != nullptr ? op_->VerseHitAt(i) : history_[static_cast<size_t>(i)];
}

// Word windows over the article under examination, loaded as it changes. A
// failed load is reported and the search goes on; until another article
// loads, the window around a position is that position alone.
class WordWindows {
 public:
  explicit WordWindows(IArticleWords* words) : words_(words) {}

  void Load(int32_t article);
  // The start of the word n words before pos (0 once the start of the
  // article is reached) and n words after it (at most the article's end).
  int32_t Before(int32_t pos, int32_t n) const;
  int32_t After(int32_t pos, int32_t n) const;

 private:
  IArticleWords* words_;
  int32_t article_ = 0;
  bool any_ = false;
  bool loaded_ = false;
};

// Verse windows in a versification: n verses before a verse (the first verse
// when that wraps past the start) and after it (the last verse when it
// wraps past the end). Without a map, or for a number the map does not
// hold, verses are counted as numbers.
class VerseWindows {
 public:
  explicit VerseWindows(const refs::CRefMap* map) : map_(map) {}

  int64_t Before(int32_t verse, int32_t n) const;
  int64_t After(int32_t verse, int32_t n) const;

 private:
  const refs::CRefMap* map_;
};

// Asks the stall guard of WITHIN: a round whose anchor and window are those
// of the round before counts; the tenth in a row moves the anchor on by one
// hit, so that one position that can never be emitted does not end the
// operator and drop the hits after it.
class StallGuard {
 public:
  static constexpr int kMostRepetitions = 10;

  // True when the anchor is to be moved on.
  bool Stalled(int32_t anchorRead, int32_t article, int64_t start, int64_t end) {
    const bool same = any_ && anchorRead == anchorRead_ && article == article_ && start == start_ && end == end_;
    any_ = true;
    anchorRead_ = anchorRead;
    article_ = article;
    start_ = start;
    end_ = end;
    repetitions_ = same ? repetitions_ + 1 : 0;
    if (repetitions_ < kMostRepetitions) return false;
    repetitions_ = 0;
    any_ = false;
    return true;
  }

 private:
  bool any_ = false;
  int32_t anchorRead_ = 0;
  int32_t article_ = 0;
  int64_t start_ = 0;
  int64_t end_ = 0;
  int repetitions_ = 0;
};

}  // namespace KardoRes

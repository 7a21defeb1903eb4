// The two kinds of hit stream seen alike, so that each operator is written
// once for word and verse hits. A stream's unit is what the whole-unit
// operators work by: the article of a word hit, the verse of a verse hit.
#pragma once

#include <cstdint>
#include <vector>

#include "search/textquery/search_node.h"

namespace KardoRes {

struct WordStream {
  using Hit = SearchWordHit;
  static const Hit* Current(const CSearchNode& node) { return node.GetCurrentWordHit(); }
  static const Hit* Next(CSearchNode& node) { return node.NextWordHit(); }
  static const SearchWordHit& Span(const Hit& hit) { return hit; }
  static void SetSpan(Hit& hit, const SearchWordHit& span) { hit = span; }
  static int32_t Unit(const Hit& hit) { return hit.article; }
  static void Append(CSearchOperator& op, const Hit& hit) { op.AppendWordHit(hit); }
};

struct VerseStream {
  using Hit = SearchVerseHit;
  static const Hit* Current(const CSearchNode& node) { return node.GetCurrentVerseHit(); }
  static const Hit* Next(CSearchNode& node) { return node.NextVerseHit(); }
  static const SearchWordHit& Span(const Hit& hit) { return hit.hit; }
  static void SetSpan(Hit& hit, const SearchWordHit& span) { hit.hit = span; }
  static int32_t Unit(const Hit& hit) { return hit.Verse(); }
  static void Append(CSearchOperator& op, const Hit& hit) { op.AppendVerseHit(hit); }
};

// The operands with each read once. Position 0 holds the last operand of
// the query text; the base of ANDNOT, ANDEQUALS and NOTEQUALS, the first
// operand, stands at the highest.
template <class S>
std::vector<CSearchNode*> ReadEachOnce(const CSearchNodeArray& operands) {
  std::vector<CSearchNode*> nodes;
  nodes.reserve(static_cast<size_t>(operands.GetSize()));
  for (int32_t i = 0; i < operands.GetSize(); ++i) {
    nodes.push_back(operands.NodeAt(i));
    S::Next(*nodes.back());
  }
  return nodes;
}

// Advance while the current hit's unit is below unit.
template <class S>
const typename S::Hit* SkipToUnit(CSearchNode& node, int64_t unit) {
  const typename S::Hit* hit = S::Current(node);
  while (hit != nullptr && S::Unit(*hit) < unit) hit = S::Next(node);
  return hit;
}

// Advance while the current hit's article is below article.
template <class S>
const typename S::Hit* SkipSpansToArticle(CSearchNode& node, int32_t article) {
  const typename S::Hit* hit = S::Current(node);
  while (hit != nullptr && S::Span(*hit).article < article) hit = S::Next(node);
  return hit;
}

// Counts an operator's rounds and asks ContinueSearch after the first
// `first` of them and then after every further `every`.
class CancelCadence {
 public:
  CancelCadence(const CSearchOperator& op, int32_t first, int32_t every) : op_(op), next_(first), every_(every) {}

  // Counts one round; false when the search is to stop.
  bool Tick() {
    if (++rounds_ < next_) return true;
    next_ += every_;
    return op_.ContinueSearch();
  }

 private:
  const CSearchOperator& op_;
  int64_t rounds_ = 0;
  int64_t next_;
  int32_t every_;
};

inline constexpr int32_t kRoundsBeforeTest = 25;
inline constexpr int32_t kRoundsBetweenTests = 25;
inline constexpr int32_t kCopiedHitsBetweenTests = 100;

// Emits the node's current hit and every one after it, a round each.
template <class S>
int32_t EmitRest(CSearchOperator& op, CSearchNode& node, CancelCadence& cadence) {
  for (const typename S::Hit* hit = S::Current(node); hit != nullptr; hit = S::Next(node)) {
    S::Append(op, *hit);
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

// Copies a single operand's whole stream.
template <class S>
int32_t CopyThrough(CSearchOperator& op, CSearchNode& operand) {
  CancelCadence cadence(op, kRoundsBeforeTest, kCopiedHitsBetweenTests);
  S::Next(operand);
  return EmitRest<S>(op, operand, cadence);
}

// A single operand is copied through and no operand gives nothing; more
// are combined.
template <class S, class Combine>
int32_t CombineOrCopy(CSearchOperator& op, const CSearchNodeArray& operands, Combine combine) {
  if (operands.GetSize() == 1) return CopyThrough<S>(op, *operands.NodeAt(0));
  if (operands.GetSize() == 0) return 0;
  return combine(op, operands);
}

}  // namespace KardoRes

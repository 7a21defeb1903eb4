// ANDEQUALS and NOTEQUALS: position by position, the base's hits that every
// other operand overlaps (widened to the overlapping hits), or that no
// other operand overlaps. Verse hits are compared by their spans; a kept
// hit keeps the base hit's verse.
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/hit_streams.h"

namespace KardoRes {
namespace {

template <class S>
int32_t evaluateAndEquals(CSearchOperator& op, const CSearchNodeArray& operands) {
  const std::vector<CSearchNode*> nodes = ReadEachOnce<S>(operands);
  CSearchNode& base = *nodes.back();
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  while (const typename S::Hit* hit = S::Current(base)) {
    const SearchWordHit span = S::Span(*hit);
    typename S::Hit candidate = *hit;
    bool restart = false;
    bool matched = true;
    for (size_t i = 0; i + 1 < nodes.size() && matched; ++i) {
      const typename S::Hit* other = SkipSpansToArticle<S>(*nodes[i], span.article);
      if (other == nullptr) return 0;
      const int32_t article = S::Span(*other).article;
      if (article > span.article) {
        for (CSearchNode* node : nodes) SkipSpansToArticle<S>(*node, article);
        restart = true;
        break;
      }
      // Hits that end before the base hit are used up; so are those that
      // overlap it, which join the candidate.
      bool overlapped = false;
      while (other != nullptr && S::Span(*other).article == span.article && S::Span(*other).offset < span.End()) {
        if (HitsOverlap(S::Span(*other), span)) {
          S::SetSpan(candidate, UniteHits(S::Span(candidate), S::Span(*other)));
          overlapped = true;
        }
        other = S::Next(*nodes[i]);
      }
      matched = overlapped;
    }
    if (!restart) {
      if (matched) S::Append(op, candidate);
      S::Next(base);
    }
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

template <class S>
int32_t evaluateNotEquals(CSearchOperator& op, const CSearchNodeArray& operands) {
  const std::vector<CSearchNode*> nodes = ReadEachOnce<S>(operands);
  CSearchNode& base = *nodes.back();
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  while (const typename S::Hit* hit = S::Current(base)) {
    const SearchWordHit span = S::Span(*hit);
    bool anyLeft = false;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) anyLeft = SkipSpansToArticle<S>(*nodes[i], span.article) || anyLeft;
    if (!anyLeft) return EmitRest<S>(op, base, cadence);
    bool excluded = false;
    for (size_t i = 0; i + 1 < nodes.size() && !excluded; ++i) {
      // Hits that end before the base hit are used up; an overlapping one
      // stays, as it may overlap the next base hit too.
      for (const typename S::Hit* other = S::Current(*nodes[i]);
           other != nullptr && S::Span(*other).article == span.article && S::Span(*other).offset < span.End();
           other = S::Next(*nodes[i])) {
        if (HitsOverlap(S::Span(*other), span)) {
          excluded = true;
          break;
        }
      }
    }
    if (!excluded) S::Append(op, *hit);
    S::Next(base);
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

}  // namespace

// A base child's hits come widened by its own others; those of this
// operator must overlap the widened hit, not the child's base, so
// dissolving it changes the hits.
bool CSearchOperatorANDEQUALS::CanAbsorb(const CSearchOperator& /*child*/, bool /*basePosition*/) const {
  return false;
}

int32_t CSearchOperatorANDEQUALS::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, evaluateAndEquals<WordStream>);
}

int32_t CSearchOperatorANDEQUALS::EvaluateVerses(CSearchNodeArray& operands) {
  return CombineOrCopy<VerseStream>(*this, operands, evaluateAndEquals<VerseStream>);
}

bool CSearchOperatorNOTEQUALS::CanAbsorb(const CSearchOperator& child, bool basePosition) const {
  return basePosition && IsSameOperator(child);
}

int32_t CSearchOperatorNOTEQUALS::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, evaluateNotEquals<WordStream>);
}

int32_t CSearchOperatorNOTEQUALS::EvaluateVerses(CSearchNodeArray& operands) {
  return CombineOrCopy<VerseStream>(*this, operands, evaluateNotEquals<VerseStream>);
}

}  // namespace KardoRes

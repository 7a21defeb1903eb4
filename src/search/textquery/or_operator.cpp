// OR: every operand's hits in hit order; hits of several operands that
// overlap come out as one hit spanning them.
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/hit_streams.h"

namespace KardoRes {
namespace {

// The operand with the smallest current hit (the earlier on a tie); the
// same hit in a later operand is dropped. -1 when all are exhausted.
template <class S>
int smallestOperand(const std::vector<CSearchNode*>& nodes) {
  int smallest = -1;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    const typename S::Hit* hit = S::Current(*nodes[i]);
    while (hit != nullptr && smallest >= 0) {
      const int order = CompareHits(S::Span(*hit), S::Span(*S::Current(*nodes[smallest])));
      if (order < 0) smallest = i;
      if (order != 0) break;
      hit = S::Next(*nodes[i]);
    }
    if (smallest < 0 && hit != nullptr) smallest = i;
  }
  return smallest;
}

template <class S>
int32_t evaluateOr(CSearchOperator& op, const CSearchNodeArray& operands) {
  const std::vector<CSearchNode*> nodes = ReadEachOnce<S>(operands);
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  for (int smallest = smallestOperand<S>(nodes); smallest >= 0; smallest = smallestOperand<S>(nodes)) {
    typename S::Hit merged = *S::Current(*nodes[smallest]);
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
      if (i == smallest) continue;
      const typename S::Hit* hit = S::Current(*nodes[i]);
      if (hit == nullptr || !HitsOverlap(S::Span(*hit), S::Span(merged))) continue;
      S::SetSpan(merged, UniteHits(S::Span(merged), S::Span(*hit)));
      S::Next(*nodes[i]);
    }
    S::Append(op, merged);
    S::Next(*nodes[smallest]);
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

}  // namespace

// A widened hit can reach hits that the child's operands would not have
// joined on their own, so dissolving even an OR child changes the hits.
bool CSearchOperatorOR::CanAbsorb(const CSearchOperator& /*child*/, bool /*basePosition*/) const { return false; }

int32_t CSearchOperatorOR::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, evaluateOr<WordStream>);
}

int32_t CSearchOperatorOR::EvaluateVerses(CSearchNodeArray& operands) {
  return CombineOrCopy<VerseStream>(*this, operands, evaluateOr<VerseStream>);
}

}  // namespace KardoRes

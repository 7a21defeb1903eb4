// AND: the articles (or verses) where every operand has a hit, with all the
// operands' hits there merged in hit order.
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/hit_streams.h"

namespace KardoRes {
namespace {

// Emits the merged hits of unit from every operand standing in it; equal
// hits of several operands come out once.
template <class S>
void emitUnit(CSearchOperator& op, const std::vector<CSearchNode*>& nodes, int32_t unit) {
  for (;;) {
    int candidate = -1;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
      const typename S::Hit* hit = S::Current(*nodes[i]);
      while (hit != nullptr && S::Unit(*hit) <= unit && candidate >= 0) {
        const int order = CompareHits(S::Span(*hit), S::Span(*S::Current(*nodes[candidate])));
        if (order < 0) {
          candidate = i;
          break;
        }
        if (order > 0) break;
        hit = S::Next(*nodes[i]);  // the same hit again: dropped
      }
      if (candidate < 0 && hit != nullptr && S::Unit(*hit) <= unit) candidate = i;
    }
    if (candidate < 0) return;
    S::Append(op, *S::Current(*nodes[candidate]));
    S::Next(*nodes[candidate]);
  }
}

template <class S>
int32_t evaluateAnd(CSearchOperator& op, const CSearchNodeArray& operands) {
  const std::vector<CSearchNode*> nodes = ReadEachOnce<S>(operands);
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  for (const typename S::Hit* first = S::Current(*nodes[0]); first != nullptr; first = S::Current(*nodes[0])) {
    const int32_t unit = S::Unit(*first);
    bool aligned = true;
    for (size_t i = 1; i < nodes.size(); ++i) {
      const typename S::Hit* hit = SkipToUnit<S>(*nodes[i], unit);
      if (hit == nullptr) return 0;
      if (S::Unit(*hit) > unit) {
        SkipToUnit<S>(*nodes[0], S::Unit(*hit));
        aligned = false;
        break;
      }
    }
    if (aligned) emitUnit<S>(op, nodes, unit);
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

}  // namespace

bool CSearchOperatorAND::CanAbsorb(const CSearchOperator& child, bool /*basePosition*/) const {
  return IsSameOperator(child);
}

int32_t CSearchOperatorAND::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, evaluateAnd<WordStream>);
}

int32_t CSearchOperatorAND::EvaluateVerses(CSearchNodeArray& operands) {
  return CombineOrCopy<VerseStream>(*this, operands, evaluateAnd<VerseStream>);
}

}  // namespace KardoRes

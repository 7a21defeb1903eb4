// XOR: all hits of the articles (or verses) that occur in exactly one of
// the two operands.
#include "search/textquery/boolean_operators.h"
#include "search/textquery/hit_streams.h"

namespace KardoRes {
namespace {

// Only the first two operands take part: the parser gives XOR two, and it
// absorbs none.
template <class S>
int32_t evaluateXor(CSearchOperator& op, const CSearchNodeArray& operands) {
  CSearchNode& first = *operands.NodeAt(1);
  CSearchNode& second = *operands.NodeAt(0);
  S::Next(first);
  S::Next(second);
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  for (;;) {
    const typename S::Hit* a = S::Current(first);
    const typename S::Hit* b = S::Current(second);
    if (a == nullptr && b == nullptr) return 0;
    if (a != nullptr && b != nullptr && S::Unit(*a) == S::Unit(*b)) {
      const int64_t past = int64_t{S::Unit(*a)} + 1;
      SkipToUnit<S>(first, past);
      SkipToUnit<S>(second, past);
    } else {
      CSearchNode& lower = b == nullptr || (a != nullptr && S::Unit(*a) < S::Unit(*b)) ? first : second;
      S::Append(op, *S::Current(lower));
      S::Next(lower);
    }
    if (!cadence.Tick()) return kSearchCancelled;
  }
}

}  // namespace

int32_t CSearchOperatorXOR::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, evaluateXor<WordStream>);
}

int32_t CSearchOperatorXOR::EvaluateVerses(CSearchNodeArray& operands) {
  return CombineOrCopy<VerseStream>(*this, operands, evaluateXor<VerseStream>);
}

}  // namespace KardoRes

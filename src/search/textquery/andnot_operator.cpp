// ANDNOT: the base's hits in the articles (or verses) where no other
// operand has a hit.
#include <cstdint>
#include <optional>
#include <vector>

#include "refs/ref/ext_ref.h"
#include "search/textquery/boolean_operators.h"
#include "search/textquery/hit_streams.h"
#include "search/textquery/search_context.h"

namespace KardoRes {
namespace {

// Where the base goes on after a unit that is excluded: the next article;
// for verses, the next verse of the versification, none past its last.
struct NextArticle {
  std::optional<int64_t> operator()(int32_t article) const { return int64_t{article} + 1; }
};

struct NextVerse {
  const refs::CRefMap* map;
  std::optional<int64_t> operator()(int32_t verse) const {
    refs::CExtRef ref(static_cast<refs::RefNumber>(verse), map);
    // A number the versification does not hold steps by one.
    if (ref.Forward(1) == refs::kRefFailed) return int64_t{verse} + 1;
    if (static_cast<int32_t>(ref.GetNumber()) <= verse) return std::nullopt;  // wrapped: the last verse
    return ref.GetNumber();
  }
};

template <class S, class Step>
int32_t evaluateAndNot(CSearchOperator& op, const CSearchNodeArray& operands, Step nextUnit) {
  const std::vector<CSearchNode*> nodes = ReadEachOnce<S>(operands);
  CSearchNode& base = *nodes.back();
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  while (const typename S::Hit* hit = S::Current(base)) {
    const int32_t unit = S::Unit(*hit);
    bool anyLeft = false;
    bool excluded = false;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      const typename S::Hit* other = SkipToUnit<S>(*nodes[i], unit);
      if (other == nullptr) continue;
      anyLeft = true;
      excluded = excluded || S::Unit(*other) == unit;
    }
    if (!anyLeft) return EmitRest<S>(op, base, cadence);
    if (excluded) {
      const std::optional<int64_t> next = nextUnit(unit);
      if (!next) return 0;
      SkipToUnit<S>(base, *next);
    } else {
      for (; hit != nullptr && S::Unit(*hit) == unit; hit = S::Next(base)) S::Append(op, *hit);
    }
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

}  // namespace

bool CSearchOperatorANDNOT::CanAbsorb(const CSearchOperator& child, bool basePosition) const {
  return basePosition && IsSameOperator(child);
}

int32_t CSearchOperatorANDNOT::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, [](CSearchOperator& op, const CSearchNodeArray& nodes) {
    return evaluateAndNot<WordStream>(op, nodes, NextArticle{});
  });
}

int32_t CSearchOperatorANDNOT::EvaluateVerses(CSearchNodeArray& operands) {
  const NextVerse next{GetContext()->GetVersificationMap()};
  return CombineOrCopy<VerseStream>(*this, operands, [next](CSearchOperator& op, const CSearchNodeArray& nodes) {
    return evaluateAndNot<VerseStream>(op, nodes, next);
  });
}

}  // namespace KardoRes

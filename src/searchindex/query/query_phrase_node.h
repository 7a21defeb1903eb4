// CQueryPhraseNode: its children are the words of a phrase, in order; it
// keeps the chains of hits, one per word, that follow one another with at
// most the maximum gap between them.
#pragma once

#include <cstdint>
#include <memory>

#include "searchindex/query/query_and_node.h"

namespace SearchUtil {

class CQueryPhraseNode final : public CQueryAndNode {
 public:
  static constexpr std::int32_t kDefaultGap = 5;

  // In characters; negative: kDefaultGap.
  CQueryPhraseNode(CQuery* query, std::int32_t maximumGap = -1)
      : CQueryAndNode(query), maximumGap_(maximumGap < 0 ? kDefaultGap : maximumGap) {}

  const CQueryResult& NextResult() override;
  // Keeps the word order.
  void Prepare() override { prepared_ = true; }
  std::uint32_t Kind() const override { return kPhraseNode; }
  bool IsAtomic() const override { return true; }
  bool IsDissolvable() const override { return false; }
  std::unique_ptr<CQueryNode> Clone() const override;

  std::int32_t MaximumGap() const { return maximumGap_; }

  // How a next hit relates to a chain.
  enum Relation { kBefore = 0, kSkip = 1, kFollows = 2, kSkipOutsideGap = 3, kTooFar = 4 };
  static Relation Compare(const CQueryHit& chain, const CQueryHit& next, std::int32_t gap);

 private:
  CQueryPhraseNode(const CQueryPhraseNode& other) = default;

  void BuildChains();

  std::int32_t maximumGap_;
};

}  // namespace SearchUtil

// CQueryOrNode: the documents of any child, with the hits of every child on
// the document merged by position.
#pragma once

#include <cstdint>
#include <memory>

#include "searchindex/query/query_node.h"

namespace SearchUtil {

class CQueryOrNode final : public CQueryOperatorNode {
 public:
  using CQueryOperatorNode::CQueryOperatorNode;

  // Children with the most documents first.
  void Prepare() override;
  const CQueryResult& NextResult() override;
  std::uint32_t CurrentDocument() override;
  void SkipDocument() override;
  // The largest of the children's.
  std::uint32_t Estimate() override;
  std::uint32_t Kind() const override { return kOrNode; }
  // With an id the Or is one term to the optimizer.
  bool IsAtomic() const override { return !id_.empty(); }
  bool IsDissolvable() const override { return id_.empty(); }
  std::unique_ptr<CQueryNode> Clone() const override;

 private:
  CQueryOrNode(const CQueryOrNode& other) = default;

  std::uint32_t SmallestChildDocument() const;

  std::uint32_t lastReported_ = kNoQueryDocument;
  std::uint32_t minimum_ = kNoQueryDocument;
  bool reported_ = false;
  bool valid_ = false;  // minimum_ is up to date
};

}  // namespace SearchUtil

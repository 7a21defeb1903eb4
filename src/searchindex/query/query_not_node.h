// CQueryNotNode: the negation of its one child. An And vetoes the documents
// on which the child matches; anywhere else the node answers as its child.
#pragma once

#include <cstdint>
#include <memory>

#include "searchindex/query/query_node.h"

namespace SearchUtil {

class CQueryNotNode final : public CQueryOperatorNode {
 public:
  using CQueryOperatorNode::CQueryOperatorNode;

  const CQueryResult& NextResult() override;
  std::uint32_t CurrentDocument() override;
  void SkipDocument() override;
  // The complement of the child's: an And that takes its rarest children
  // first takes Not nodes last.
  std::uint32_t Estimate() override;
  std::uint32_t Kind() const override { return kNotNode; }
  bool IsAtomic() const override { return false; }
  bool IsDissolvable() const override { return true; }
  std::unique_ptr<CQueryNode> Clone() const override;

 private:
  CQueryNotNode(const CQueryNotNode& other) = default;
  CQueryNode* Child() const { return GetChild(0); }
};

}  // namespace SearchUtil

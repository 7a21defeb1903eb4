/*
 * The document walk is forwarded to the child, whose record is returned as it is; without a child
 * there is no current document.
 */
#include "searchindex/query/query_not_node.h"

namespace SearchUtil {

std::unique_ptr<CQueryNode> CQueryNotNode::Clone() const { return std::unique_ptr<CQueryNode>(new CQueryNotNode(*this)); }

const CQueryResult& CQueryNotNode::NextResult() { return Child() != nullptr ? Child()->NextResult() : result_; }

std::uint32_t CQueryNotNode::CurrentDocument() {
  return Child() != nullptr ? Child()->CurrentDocument() : kNoQueryDocument;
}

void CQueryNotNode::SkipDocument() {
  if (Child() != nullptr) Child()->SkipDocument();
}

// A child estimate of 5 gives 4294967290.
std::uint32_t CQueryNotNode::Estimate() { return ~(Child() != nullptr ? Child()->Estimate() : 0u); }

}  // namespace SearchUtil

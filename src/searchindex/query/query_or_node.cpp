/*
 * The node stands on the smallest document of its children, kept in minimum_ while valid_ is set.
 * NextResult takes the results of the children on that document, which moves them on and makes the
 * minimum stale.
 */
#include "searchindex/query/query_or_node.h"

#include <algorithm>

namespace SearchUtil {

std::unique_ptr<CQueryNode> CQueryOrNode::Clone() const { return std::unique_ptr<CQueryNode>(new CQueryOrNode(*this)); }

// Frequent children come first because they are the likeliest to hold the very next document,
// which ends the scan in CurrentDocument early.
void CQueryOrNode::Prepare() {
  std::stable_sort(children_.begin(), children_.end(),
                   [](const auto& a, const auto& b) { return a->Estimate() > b->Estimate(); });
  prepared_ = true;
}

std::uint32_t CQueryOrNode::SmallestChildDocument() const {
  std::uint32_t smallest = kNoQueryDocument;
  for (const auto& child : children_) smallest = std::min(smallest, child->CurrentDocument());
  return smallest;
}

std::uint32_t CQueryOrNode::CurrentDocument() {
  if (valid_) return minimum_;
  if (!reported_ || lastReported_ == kNoQueryDocument) {
    minimum_ = SmallestChildDocument();
  } else {
    // Nothing can lie between the last report and the document after it.
    const std::uint32_t following = lastReported_ + 1;
    minimum_ = kNoQueryDocument;
    for (const auto& child : children_) {
      const std::uint32_t document = child->CurrentDocument();
      minimum_ = std::min(minimum_, document);
      // After document 7 a child on 8 settles the minimum, and the rest need not be asked.
      if (document == following) break;
    }
  }
  valid_ = true;
  return minimum_;
}

const CQueryResult& CQueryOrNode::NextResult() {
  if (!prepared_) Prepare();
  const std::uint32_t document = CurrentDocument();
  lastReported_ = document;
  if (document == kNoQueryDocument) {
    result_.SetExhausted();
  } else {
    Collection collection;
    const bool accepted = CollectChildResults(document, collection);
    MergeResults(document, collection, accepted);
  }
  valid_ = false;
  reported_ = true;
  return result_;
}

void CQueryOrNode::SkipDocument() {
  const std::uint32_t document = CurrentDocument();
  if (document == kNoQueryDocument) return;
  // Exhausted children end the loop, as kNoQueryDocument is above `document`.
  for (const auto& child : children_)
    while (child->CurrentDocument() <= document) child->SkipDocument();
  // lastReported_ does not move on a skip, so the minimum is taken by a full scan.
  minimum_ = SmallestChildDocument();
  valid_ = true;
}

// An estimate of 0 counts as not computed and is asked for again.
std::uint32_t CQueryOrNode::Estimate() {
  if (estimate_ == 0)
    for (const auto& child : children_) estimate_ = std::max(estimate_, child->Estimate());
  return estimate_;
}

}  // namespace SearchUtil

/*
 * Gives operator nodes their shared parts: ownership of children, id inheritance, cached totals
 * and the joining of child results. CollectChildResults moves the children standing on a document
 * past it and gathers pointers to their results, then MergeResults joins those into result_ by
 * position. Merge before walking the children again, since a child may reuse the record a pointer
 * leads to.
 */
#include "searchindex/query/query_node.h"

namespace SearchUtil {

const std::string& CQueryNode::GetId(bool inherit) const {
  if (!inherit || !id_.empty()) return id_;
  for (const CQueryNode* node = parent_; node != nullptr; node = node->parent_)
    if (!node->id_.empty()) return node->id_;
  return id_;
}

CQueryOperatorNode::CQueryOperatorNode(const CQueryOperatorNode& other)
    : CQueryNode(other),
      nodeCount_(other.nodeCount_),
      estimate_(other.estimate_),
      termChild_(other.termChild_),
      prepared_(other.prepared_) {
  children_.reserve(other.children_.size());
  for (const auto& child : other.children_) children_.push_back(child->Clone());
}

void CQueryOperatorNode::AddChild(std::unique_ptr<CQueryNode> child) {
  if (child == nullptr) return;
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Zero marks a total as not yet computed, so the next Weight() or NodeCount() call includes the
  // new child.
  weight_ = 0;
  nodeCount_ = 0;
  estimate_ = 0;
  prepared_ = false;
}

CQueryNode* CQueryOperatorNode::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::unique_ptr<CQueryNode> CQueryOperatorNode::RemoveChild(std::size_t index) {
  if (index >= children_.size()) return nullptr;
  std::unique_ptr<CQueryNode> child = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_ = nullptr;
  weight_ = 0;
  nodeCount_ = 0;
  estimate_ = 0;
  prepared_ = false;
  return child;
}

bool CQueryOperatorNode::RejectsChildResult(std::uint32_t document, CQueryNode*, const CQueryResult& result) {
  return result.document != document;
}

const unicode::ustring* CQueryOperatorNode::NextTermWithId(const std::string& id, std::uint32_t& type) {
  const std::string& passed = id_.empty() ? id : id_;
  // termChild_ stays on a child until that child runs out of terms, so repeated calls list the
  // children in order and then keep returning null.
  for (; termChild_ < children_.size(); ++termChild_)
    if (const unicode::ustring* text = children_[termChild_]->NextTermWithId(passed, type)) return text;
  return nullptr;
}

float CQueryOperatorNode::Weight() {
  if (weight_ == 0) {
    float sum = 0;
    for (const auto& child : children_) sum += child->Weight();
    weight_ = sum;
  }
  return weight_;
}

std::uint32_t CQueryOperatorNode::NodeCount() {
  if (nodeCount_ == 0) {
    std::uint32_t count = 1;
    for (const auto& child : children_) count += child->NodeCount();
    nodeCount_ = count;
  }
  return nodeCount_;
}

bool CQueryOperatorNode::CollectChildResults(std::uint32_t document, Collection& collection, bool everyMatch) {
  collection.results.clear();
  collection.documentLevel = false;
  bool vetoed = false;
  for (const auto& child : children_) {
    if (child->CurrentDocument() != document) continue;
    if (vetoed) {
      // The loop goes on after a veto because a child left on this document would hold back the
      // walk.
      child->SkipDocument();
      continue;
    }
    const CQueryResult& result = child->NextResult();
    vetoed = RejectsChildResult(document, child.get(), result);
    collection.documentLevel = collection.documentLevel || result.documentLevel;
    // With everyMatch a child on the document is listed even without hits, but a not node still
    // needs hits to be listed.
    if (!result.hits.empty() || (everyMatch && child->Kind() != kNotNode)) collection.results.push_back(&result);
  }
  if (vetoed) collection.documentLevel = false;
  return !vetoed;
}

void CQueryOperatorNode::MergeResults(std::uint32_t document, const Collection& collection, bool accepted) {
  result_.document = document;
  result_.score = 0;
  result_.hits.clear();
  result_.documentLevel = accepted && collection.documentLevel;
  // A rejected document still gets a record, with its number but no hits or score, and
  // CQuery::NextResult passes over it.
  if (!accepted) return;

  const auto& results = collection.results;
  std::size_t total = 0;
  float score = 0;
  for (const CQueryResult* result : results) {
    total += result->hits.size();
    score += result->score;
  }
  result_.score = score;
  result_.hits.reserve(total);

  // next[r] is the first unused hit of result r, and each list must ascend by position. Positions
  // 3, 7 and 3, 5, where both 3s are the same hit, give 3, 5, 7: the second 3 is skipped, then 5
  // goes before 7.
  std::vector<std::size_t> next(results.size(), 0);
  for (;;) {
    const CQueryHit* chosen = nullptr;
    std::size_t chosenResult = 0;
    for (std::size_t r = 0; r < results.size(); ++r) {
      const auto& hits = results[r]->hits;
      if (next[r] >= hits.size()) continue;
      const CQueryHit& head = hits[next[r]];
      if (chosen == nullptr) {
        chosen = &head;
        chosenResult = r;
      } else if (IsSameHit(head, *chosen)) {
        // Nothing is lost if a later list then offers a lower position, because the hit chosen
        // here stays unused in its own list for another round.
        ++next[r];
      } else if (head.position < chosen->position) {
        chosen = &head;
        chosenResult = r;
      }
    }
    if (chosen == nullptr) break;
    result_.hits.push_back(*chosen);
    ++next[chosenResult];
  }
}

}  // namespace SearchUtil

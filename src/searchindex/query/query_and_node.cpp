/*
 * Intersects the children's document streams and merges their hits on each shared document.
 * Prepare puts the child expected to be rarest in front, and Align lets it propose documents that
 * the others catch up with; the agreed one is kept in aligned_. NextResult then collects the
 * children's results there and either merges them or lets the query's constraint pick the
 * combinations that count. Moving on is lazy: StartResult and SkipDocument set realign_, and the
 * next call that needs a document does the aligning.
 */
#include "searchindex/query/query_and_node.h"

#include <algorithm>

#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint.h"

namespace SearchUtil {

CQueryAndNode::CQueryAndNode(const CQueryAndNode& other)
    : CQueryOperatorNode(other), CQueryHitsManager(other), idMap_(other.idMap_) {}

std::unique_ptr<CQueryNode> CQueryAndNode::Clone() const {
  return std::unique_ptr<CQueryNode>(new CQueryAndNode(*this));
}

void CQueryAndNode::Prepare() {
  // Align is led by the front child, so a Not child may not stand there while another kind exists.
  // Estimates of 500 and 3 and a Not child with 1 are ordered 3, 500, Not.
  std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
    const bool aNot = a->Kind() == kNotNode;
    const bool bNot = b->Kind() == kNotNode;
    if (aNot != bNot) return bNot;
    return a->Estimate() < b->Estimate();
  });
  idMap_.clear();
  // Positions are taken after the sort, since they index the sorted children. Not children get
  // none, so IndexOfId gives -1 for their ids; of two equal ids the later position wins.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->Kind() != kNotNode) idMap_[children_[i]->GetId(false)] = static_cast<std::int32_t>(i);
  prepared_ = true;
}

std::uint32_t CQueryAndNode::Estimate() {
  // Zero doubles as "not yet computed", so an estimate that really is 0 is worked out again on
  // each call.
  if (estimate_ == 0 && !children_.empty()) {
    std::uint32_t smallest = kNoQueryDocument;
    for (const auto& child : children_) smallest = std::min(smallest, child->Estimate());
    estimate_ = smallest;
  }
  return estimate_;
}

void CQueryAndNode::Align() {
  realign_ = false;
  if (!prepared_) Prepare();
  aligned_ = kNoQueryDocument;
  if (children_.empty()) return;
  CQueryNode* first = children_.front().get();
  for (;;) {
    const std::uint32_t candidate = first->CurrentDocument();
    if (candidate == kNoQueryDocument) return;
    std::uint32_t beyond = candidate;
    // With the first child on 5 and the second on 9, `beyond` becomes 9 and the first child skips
    // to 9 or later, which is the next candidate. A Not child is brought forward but cannot block.
    // An exhausted child reports kNoQueryDocument, which drives the first child to its end and
    // stops the loop.
    for (const auto& child : children_) {
      while (child->CurrentDocument() < candidate) child->SkipDocument();
      if (child->Kind() != kNotNode && child->CurrentDocument() > candidate) {
        beyond = child->CurrentDocument();
        break;
      }
    }
    if (beyond == candidate) {
      aligned_ = candidate;
      return;
    }
    // No document before `beyond` can be shared: pass them all at once.
    do first->SkipDocument();
    while (first->CurrentDocument() < beyond);
  }
}

std::uint32_t CQueryAndNode::CurrentDocument() {
  if (realign_) Align();
  return aligned_;
}

void CQueryAndNode::SkipDocument() {
  const std::uint32_t passed = CurrentDocument();
  if (passed == kNoQueryDocument || children_.empty()) return;
  // Moving the front child is enough: the others catch up in Align.
  while (CurrentDocument() <= passed) {
    children_.front()->SkipDocument();
    realign_ = true;
  }
}

bool CQueryAndNode::RejectsChildResult(std::uint32_t document, CQueryNode* child, const CQueryResult& result) {
  // A child standing on another document has no say, which is how a Not child that is already
  // further on lets this one pass.
  if (result.document != document) return false;
  const bool matches = !result.hits.empty() || result.documentLevel;
  return child->Kind() == kNotNode ? matches : !matches;
}

bool CQueryAndNode::Collect() {
  return CollectChildResults(aligned_, collection_, true);
}

bool CQueryAndNode::StartResult() {
  if (realign_) Align();
  realign_ = true;
  collection_.results.clear();
  if (aligned_ != kNoQueryDocument) return true;
  result_.SetExhausted();
  return false;
}

const CQueryResult& CQueryAndNode::NextResult() {
  if (!StartResult()) return result_;
  CQueryConstraint* constraint = query_->Constraint();
  if (constraint == nullptr) {
    const bool accepted = Collect();
    MergeResults(aligned_, collection_, accepted);
    return result_;
  }
  // Filled in before collecting, so a vetoed document comes back with its number and no hits.
  result_.document = aligned_;
  result_.score = 0;
  result_.hits.clear();
  const bool accepted = Collect();
  result_.documentLevel = accepted && collection_.documentLevel;
  if (!accepted) return result_;
  // The constraint belongs to the query, not to this node, so it must be pointed at this node's
  // results before each round of tests.
  constraint->SetHitsManager(this);
  if (!collection_.results.empty()) CombineConstrained();
  float score = 0;
  for (const CQueryResult* result : collection_.results) score += result->score;
  result_.score = score;
  return result_;
}

void CQueryAndNode::CombineConstrained() {
  CQueryConstraint* constraint = query_->Constraint();
  const auto& results = collection_.results;
  std::vector<std::uint32_t> counters(results.size(), 0);
  for (;;) {
    // Every combination is work: a product of hit counts can be huge.
    if (!query_->SpendWork(1)) return;
    const std::uint32_t answer = constraint->Test(counters);
    if (answer == CQueryConstraint::kPasses || answer == CQueryConstraint::kDoesNotApply) {
      for (std::size_t i = 0; i < results.size(); ++i)
        if (counters[i] < results[i]->hits.size()) InsertHit(results[i]->hits[counters[i]]);
    }
    // An odometer over the slots that have hits; a hitless slot stays 0.
    std::size_t slot = 0;
    // Hit counts 2, 0 and 3 give six combinations: (0,0,0), (1,0,0), (0,0,1) and so on. When no
    // slot has hits, the constraint is asked once and the loop ends.
    for (; slot < results.size(); ++slot) {
      const std::size_t count = results[slot]->hits.size();
      if (count == 0) continue;
      if (++counters[slot] < count) break;
      counters[slot] = 0;
    }
    if (slot == results.size()) return;
    if (query_->IsCancelled()) return;
  }
}

void CQueryAndNode::InsertHit(const CQueryHit& hit) {
  auto& hits = result_.hits;
  const auto place = std::lower_bound(hits.begin(), hits.end(), hit, HitLess);
  // The same hit takes part in many combinations but is kept once, in HitLess order.
  if (place != hits.end() && IsSameHit(*place, hit)) return;
  hits.insert(place, hit);
}

std::int32_t CQueryAndNode::IndexOfId(const std::string& id) const {
  const auto found = idMap_.find(id);
  return found == idMap_.end() ? -1 : found->second;
}

const CQueryResult* CQueryAndNode::ResultAt(std::int32_t position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= collection_.results.size()) return nullptr;
  return collection_.results[static_cast<std::size_t>(position)];
}

}  // namespace SearchUtil

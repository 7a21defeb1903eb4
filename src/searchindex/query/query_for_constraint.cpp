/*
 * Extends a combination by one entry, taken in turn from the hits of a separate subtree on the
 * same document, and puts each extended combination to the child constraint. Meanwhile it acts as
 * the child's hits manager, answering for the added position and the subtree's id and passing
 * other requests to the testing node's manager. The subtree only moves forward, so documents must
 * be tested in ascending order.
 */
#include "searchindex/query/query_for_constraint.h"

#include "searchindex/query/query.h"
#include "searchindex/query/query_node.h"

namespace SearchUtil {

CQueryForConstraint::CQueryForConstraint(CQuery* query, std::uint32_t mode, std::unique_ptr<CQueryNode> node,
                                         std::unique_ptr<CQueryConstraint> child, std::vector<std::string> depends)
    : CQueryOperatorConstraint(query),
      mode_(mode),
      node_(std::move(node)),
      resultDocument_(kNoQueryDocument),
      depends_(std::move(depends)) {
  AddChild(std::move(child));
}

// Defined here because the header only forward-declares CQueryNode, and deleting the node needs
// its full type.
CQueryForConstraint::~CQueryForConstraint() = default;

void CQueryForConstraint::SetHitsManager(CQueryHitsManager* manager) {
  if (manager == hitsManager_) return;
  hitsManager_ = manager;
  // Without a manager, or with one id it can't find, this ends up false and Test answers
  // kDoesNotApply.
  dependenciesResolve_ = manager != nullptr;
  for (const std::string& id : depends_)
    if (dependenciesResolve_ && manager->IndexOfId(id) < 0) dependenciesResolve_ = false;
  // The child then resolves its ids again when this constraint next makes
  // itself the child's manager: the testing node's positions changed.
  for (const auto& child : children_) child->SetHitsManager(manager);
}

const CQueryResult* CQueryForConstraint::ResultFor(std::uint32_t document) {
  // Many combinations are tested on one document, and they share the result taken first, even when
  // it is null.
  if (resultTaken_ && resultDocument_ == document) return nodeResult_;
  resultTaken_ = true;
  resultDocument_ = document;
  nodeResult_ = nullptr;
  while (node_->CurrentDocument() < document) {
    node_->SkipDocument();
    if (query_->IsCancelled()) return nullptr;
  }
  if (node_->CurrentDocument() == document) nodeResult_ = &node_->NextResult();
  return nodeResult_;
}

std::uint32_t CQueryForConstraint::Test(const std::vector<std::uint32_t>& combination) {
  if (node_ == nullptr || !dependenciesResolve_ || hitsManager_ == nullptr) return kDoesNotApply;
  const std::uint32_t document = hitsManager_->AlignedDocument();
  const CQueryResult* result = ResultFor(document);
  if (result == nullptr || result->document != document || result->hits.empty())
    return mode_ == kForAny ? kFails : kDoesNotApply;
  if (children_.empty()) return kDoesNotApply;

  CQueryConstraint& child = *children_.front();
  extended_.assign(combination.begin(), combination.end());
  // After a combination {4, 1} the added entry has position 2, and the child sees {4, 1, 0}, then
  // {4, 1, 1}. Set this before the child gets its manager, because the child resolves ids through
  // IndexOfId.
  addedPosition_ = static_cast<std::int32_t>(combination.size());
  extended_.push_back(0);
  child.SetHitsManager(this);

  std::uint32_t answer = kDoesNotApply;
  for (std::uint32_t i = 0; i < result->hits.size(); ++i) {
    if (!query_->SpendWork(1)) break;
    extended_.back() = i;
    const std::uint32_t a = child.Test(extended_);
    if (mode_ == kForAll && a == kFails) return kFails;
    if (mode_ == kForAny && a == kPasses) return kPasses;
    // For-all gets here with no fail and for-any with no pass, so the first definite answer holds
    // for the hits tried so far. If the budget runs out, that answer is returned.
    if (answer == kDoesNotApply && (a == kFails || a == kPasses)) answer = a;
    if (query_->IsCancelled()) break;
  }
  return answer;
}

std::uint32_t CQueryForConstraint::TestHit(const std::string&, const CQueryResult&, std::uint32_t) {
  return kDoesNotApply;
}

std::uint32_t CQueryForConstraint::Combine(const Ask&) { return kDoesNotApply; }

std::int32_t CQueryForConstraint::IndexOfId(const std::string& id) const {
  if (node_ != nullptr && addedPosition_ >= 0 && id == node_->GetId(false)) return addedPosition_;
  return hitsManager_ != nullptr ? hitsManager_->IndexOfId(id) : -1;
}

const CQueryResult* CQueryForConstraint::ResultAt(std::int32_t position) const {
  if (position >= 0 && position == addedPosition_) return nodeResult_;
  return hitsManager_ != nullptr ? hitsManager_->ResultAt(position) : nullptr;
}

std::uint32_t CQueryForConstraint::AlignedDocument() const {
  return hitsManager_ != nullptr ? hitsManager_->AlignedDocument() : kNoQueryDocument;
}

}  // namespace SearchUtil

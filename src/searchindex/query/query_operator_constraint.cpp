/*
 * Test and TestHit wrap their question in a callable and hand it to Combine, so each operator
 * states its rule once for combinations and single hits alike. Children are asked in the order
 * they were added.
 */
#include "searchindex/query/query_operator_constraint.h"

namespace SearchUtil {

// AddChild does not pass the manager on, so a child added after this call needs another one.
void CQueryOperatorConstraint::SetHitsManager(CQueryHitsManager* manager) {
  hitsManager_ = manager;
  for (const auto& child : children_) child->SetHitsManager(manager);
}

std::uint32_t CQueryOperatorConstraint::Test(const std::vector<std::uint32_t>& combination) {
  return Combine([&](CQueryConstraint& child) { return child.Test(combination); });
}

std::uint32_t CQueryOperatorConstraint::TestHit(const std::string& termId, const CQueryResult& result,
                                                std::uint32_t hit) {
  return Combine([&](CQueryConstraint& child) { return child.TestHit(termId, result, hit); });
}

void CQueryOperatorConstraint::AddChild(std::unique_ptr<CQueryConstraint> child) {
  if (child != nullptr) children_.push_back(std::move(child));
}

CQueryConstraint* CQueryOperatorConstraint::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Answers 2, 1, 2 give 1; without children, or with nothing but 2s, the answer stays 2.
std::uint32_t CQueryAndConstraint::Combine(const Ask& ask) {
  std::uint32_t answer = kDoesNotApply;
  for (const auto& child : children_) {
    const std::uint32_t a = ask(*child);
    if (a == kFails) return kFails;
    if (a == kPasses) answer = kPasses;
  }
  return answer;
}

std::uint32_t CQueryOrConstraint::Combine(const Ask& ask) {
  std::uint32_t answer = kDoesNotApply;
  for (const auto& child : children_) {
    const std::uint32_t a = ask(*child);
    if (a == kPasses) return kPasses;
    if (a == kFails) answer = kFails;
  }
  return answer;
}

// Further children are never asked, and a 2 stays a 2 because there is nothing to negate.
std::uint32_t CQueryNotConstraint::Combine(const Ask& ask) {
  if (children_.empty()) return kDoesNotApply;
  const std::uint32_t a = ask(*children_.front());
  return a == kPasses ? kFails : (a == kFails ? kPasses : kDoesNotApply);
}

// Every child must be asked, since a later pass can still turn the parity: 1, 2, 1 gives 0.
std::uint32_t CQueryXorConstraint::Combine(const Ask& ask) {
  bool answered = false;
  bool odd = false;
  for (const auto& child : children_) {
    const std::uint32_t a = ask(*child);
    if (a == kDoesNotApply) continue;
    answered = true;
    if (a == kPasses) odd = !odd;
  }
  if (!answered) return kDoesNotApply;
  return odd ? kPasses : kFails;
}

}  // namespace SearchUtil

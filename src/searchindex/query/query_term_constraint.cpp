/*
 * Holds the term ids a constraint names and tests how many hits those terms have. The constructor
 * reads the ids, and SetHitsManager turns them into child positions; it has to run before Test,
 * because a count constraint without positions does not apply. ResultAt and ChosenHit lead from a
 * position to the child's result and to the hit a combination picks.
 */
#include "searchindex/query/query_term_constraint.h"

#include <algorithm>

#include "core/xml/xml_dom.h"
#include "searchindex/query/query_constraint_attributes.h"
#include "searchindex/query/query_hits_manager.h"

namespace SearchUtil {

CQueryTermConstraint::CQueryTermConstraint(CQuery* query, const XmlDom::XmlElement& element) : query_(query) {
  // Inside the constructor this runs the class's own ReadTerms, even for a derived class that
  // overrides it.
  ReadTerms(element);
}

void CQueryTermConstraint::ReadTerms(const XmlDom::XmlElement& element) {
  termIds_.clear();
  if (auto ids = ReadConstraintWords(element, "terms")) {
    termIds_ = std::move(*ids);
  } else if (auto id = ReadConstraintText(element, "term"); id && !id->empty()) {
    // An empty id would name every child that has none.
    termIds_.push_back(std::move(*id));
  }
}

void CQueryTermConstraint::SetHitsManager(CQueryHitsManager* manager) {
  if (manager == hitsManager_) return;
  hitsManager_ = manager;
  positions_.clear();
  if (manager == nullptr) return;
  for (const std::string& id : termIds_)
    if (const std::int32_t position = manager->IndexOfId(id); position >= 0) positions_.push_back(position);
}

std::uint32_t CQueryTermConstraint::TestHit(const std::string&, const CQueryResult&, std::uint32_t) {
  return kDoesNotApply;
}

const CQueryResult* CQueryTermConstraint::ResultAt(std::int32_t position) const {
  return hitsManager_ != nullptr ? hitsManager_->ResultAt(position) : nullptr;
}

const CQueryHit* CQueryTermConstraint::ChosenHit(const std::vector<std::uint32_t>& combination,
                                                 std::int32_t position) const {
  const CQueryResult* result = ResultAt(position);
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (result == nullptr || position < 0 || static_cast<std::size_t>(position) >= combination.size()) return nullptr;
  const std::uint32_t chosen = combination[static_cast<std::size_t>(position)];
  return chosen < result->hits.size() ? &result->hits[chosen] : nullptr;
}

CQueryCountConstraint::CQueryCountConstraint(CQuery* query, const XmlDom::XmlElement& element)
    : CQueryTermConstraint(query, element) {
  maximum_ = ReadConstraintNumber(element, "max").value_or(kConstraintNumberLimit);
  const std::optional<std::uint32_t> minimum = ReadConstraintNumber(element, "min");
  // A minimum above the maximum is lowered to it: min 5 with max 3 becomes 3. Without a minimum
  // one hit is required, except that max 0 alone gives 0 to 0 and so demands absence.
  minimum_ = minimum ? std::min(*minimum, maximum_) : (maximum_ != 0 ? 1 : 0);
}

std::uint32_t CQueryCountConstraint::Test(const std::vector<std::uint32_t>&) {
  if (positions_.empty()) return kDoesNotApply;
  for (const std::int32_t position : positions_) {
    const CQueryResult* result = ResultAt(position);
    // A missing result counts as zero hits and passes only when the minimum is 0.
    const std::size_t count = result != nullptr ? result->hits.size() : 0;
    if (count < minimum_ || count > maximum_) return kFails;
  }
  return kPasses;
}

}  // namespace SearchUtil

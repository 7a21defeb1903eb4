/*
 * Checks that chosen hits lie in a field set selected by the constraint's names. The constructor
 * reads and maps the names and turns them into field-set numbers. Both tests reach those numbers
 * through FieldSets(), which builds them again once the query has looked up further sets. With no
 * names the set stays empty and the answer is kDoesNotApply.
 */
#include "searchindex/query/query_field_constraint.h"

#include <algorithm>

#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint_attributes.h"
#include "searchindex/query/query_result.h"

namespace SearchUtil {

CQueryFieldConstraint::CQueryFieldConstraint(CQuery* query, const XmlDom::XmlElement& element,
                                             const NameMapping& mapping)
    : CQueryTermConstraint(query, element) {
  names_ = ReadConstraintNames(element, "name").value_or(std::vector<unicode::ustring>());
  if (mapping && !names_.empty()) mapping(names_);
  BuildFieldSets();
}

void CQueryFieldConstraint::BuildFieldSets() {
  fieldSets_.clear();
  builtAtLookups_ = query_->FieldSetLookups();
  if (names_.empty()) return;
  query_->FieldSetNumbersFor(names_, fieldSets_);
  // An empty set already means that no names were given. Names without a match need this entry, or
  // the constraint would stop applying instead of failing.
  if (fieldSets_.empty()) fieldSets_.insert(kNoFieldSet);
}

const std::set<std::uint32_t>& CQueryFieldConstraint::FieldSets() {
  // Phrases that join hits of different fields look combined sets up.
  if (query_->FieldSetLookups() != builtAtLookups_) BuildFieldSets();
  return fieldSets_;
}

std::uint32_t CQueryFieldConstraint::Test(const std::vector<std::uint32_t>& combination) {
  if (FieldSets().empty() || positions_.empty()) return kDoesNotApply;
  // One missing hit, or one outside the sets, fails the whole combination.
  for (const std::int32_t position : positions_) {
    const CQueryHit* hit = ChosenHit(combination, position);
    if (hit == nullptr || !InSets(hit->field)) return kFails;
  }
  return kPasses;
}

std::uint32_t CQueryFieldConstraint::TestHit(const std::string& termId, const CQueryResult& result,
                                             std::uint32_t hit) {
  if (FieldSets().empty()) return kDoesNotApply;
  if (std::find(termIds_.begin(), termIds_.end(), termId) == termIds_.end()) return kDoesNotApply;
  return hit < result.hits.size() && InSets(result.hits[hit].field) ? kPasses : kFails;
}

}  // namespace SearchUtil

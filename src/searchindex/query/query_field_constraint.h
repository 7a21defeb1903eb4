// CQueryFieldConstraint: the chosen hits of its terms lie in fields whose
// field set holds every one of its names ("title", "jesus", ...).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/query/query_term_constraint.h"

namespace SearchUtil {

class CQueryFieldConstraint final : public CQueryTermConstraint {
 public:
  // Maps the names written in the query to the index's own names.
  using NameMapping = std::function<void(std::vector<unicode::ustring>& names)>;
  // No field set: what names that match none select, so no hit passes.
  static constexpr std::uint32_t kNoFieldSet = 0xFFFFFFFF;

  CQueryFieldConstraint(CQuery* query, const XmlDom::XmlElement& element, const NameMapping& mapping = {});

  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override;
  // Only for its own ids: whether that hit lies in a matching field.
  std::uint32_t TestHit(const std::string& termId, const CQueryResult& result, std::uint32_t hit) override;

  const std::vector<unicode::ustring>& Names() const { return names_; }
  // The matching field-set numbers, brought up to date.
  const std::set<std::uint32_t>& FieldSets();

 private:
  bool InSets(std::uint32_t field) { return FieldSets().count(field) != 0; }
  void BuildFieldSets();

  std::vector<unicode::ustring> names_;
  std::set<std::uint32_t> fieldSets_;
  std::uint32_t builtAtLookups_ = 0;
};

}  // namespace SearchUtil

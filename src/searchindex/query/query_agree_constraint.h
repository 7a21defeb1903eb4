// CQueryAgreeConstraint: the terms of the chosen hits, taken pairwise in
// order, are of one kind and stand in every named relation ("equal",
// "less-no-case", ...): texts and topics by collation, references through
// their data type's comparison.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/data_type_links.h"
#include "searchindex/query/query_term_constraint.h"

namespace SearchUtil {

class CQueryAgreeConstraint final : public CQueryTermConstraint {
 public:
  // Term classes: the term types of term nodes, then the rest.
  enum TermClass : std::uint32_t { kLocation = 0, kReference = 1, kText = 2, kTopic = 3, kOther = 4 };

  CQueryAgreeConstraint(CQuery* query, const XmlDom::XmlElement& element);

  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override;

  const std::vector<unicode::ustring>& RelationNames() const { return relations_; }

  // Whether the named relation holds between the texts by collation in the
  // default locale: "-no-marks" in the name ignores case and marks,
  // "-no-case" case only.
  static bool CollationHolds(const unicode::ustring& earlier, const unicode::ustring& later,
                             const unicode::ustring& relation);

 private:
  struct Term {
    std::uint32_t number = 0;
    std::uint32_t termClass = kOther;
    const unicode::ustring* text = nullptr;
  };
  Term TermAt(const std::vector<std::uint32_t>& combination, std::int32_t position) const;
  bool ReferenceHolds(const unicode::ustring& earlier, const unicode::ustring& later,
                      const unicode::ustring& relation);

  std::vector<unicode::ustring> relations_;
  CDataTypeCompareLink compare_;
  bool compareObtained_ = false;
  bool compareFailed_ = false;  // obtaining it failed: every relation holds
};

}  // namespace SearchUtil

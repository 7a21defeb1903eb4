// CQueryWithinConstraint: how far apart the chosen hits of consecutive
// terms lie, counted in a unit (characters, words, clauses, sentences or
// paragraphs) and, unless the type is "within", in which order.
#pragma once

#include <cstdint>

#include "searchindex/query/query_term_constraint.h"

namespace SearchUtil {

class CQueryWithinConstraint final : public CQueryTermConstraint {
 public:
  enum Type : std::uint32_t { kAfter = 0, kBefore = 1, kWithin = 2 };
  enum Unit : std::uint32_t { kCharacter = 0, kWord = 1, kClause = 2, kSentence = 3, kParagraph = 4 };

  CQueryWithinConstraint(CQuery* query, const XmlDom::XmlElement& element);

  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override;

  // The distance of `current` from `previous` in the unit; negative when
  // `current` comes first.
  static std::int64_t Distance(const CQueryHit& previous, const CQueryHit& current, std::uint32_t unit);
  // Characters per unit.
  static std::int64_t UnitSize(std::uint32_t unit);

  std::uint32_t GetType() const { return type_; }
  std::uint32_t GetUnit() const { return unit_; }
  std::int32_t Minimum() const { return minimum_; }
  std::int32_t Maximum() const { return maximum_; }

 private:
  bool InRange(std::int64_t distance) const { return minimum_ <= distance && distance <= maximum_; }

  std::uint32_t type_ = kWithin;
  std::uint32_t unit_ = kCharacter;
  std::int32_t minimum_ = 1;
  std::int32_t maximum_ = 0x7FFFFFFF;
  std::int64_t unitSize_ = 1;
};

}  // namespace SearchUtil

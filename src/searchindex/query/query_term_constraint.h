// CQueryTermConstraint: a constraint over a list of term ids. The ids name
// children of the testing hits manager; they resolve to positions once per
// manager, and ids that name no child are left out of the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/query/query_constraint.h"

namespace XmlDom {
class XmlElement;
}

namespace SearchUtil {

class CQuery;
struct CQueryHit;

class CQueryTermConstraint : public CQueryConstraint {
 public:
  // Reads the ids; the query is borrowed.
  CQueryTermConstraint(CQuery* query, const XmlDom::XmlElement& element);

  // Resolves the ids again when the manager is another one.
  void SetHitsManager(CQueryHitsManager* manager) override;
  std::uint32_t TestHit(const std::string& termId, const CQueryResult& result, std::uint32_t hit) override;
  // "terms" (ids separated by spaces), or else "term" (one id).
  virtual void ReadTerms(const XmlDom::XmlElement& element);

  const std::vector<std::string>& TermIds() const { return termIds_; }
  // The manager's positions of the ids that resolved, in the ids' order.
  const std::vector<std::int32_t>& Positions() const { return positions_; }

 protected:
  // The manager's result at the position, or null.
  const CQueryResult* ResultAt(std::int32_t position) const;
  // The hit of that result the combination chooses; null when the result
  // has no such hit or the combination no entry for it.
  const CQueryHit* ChosenHit(const std::vector<std::uint32_t>& combination, std::int32_t position) const;

  CQuery* query_;
  std::vector<std::string> termIds_;
  std::vector<std::int32_t> positions_;
  unicode::ustring emptyText_;  // the text of a term that is neither a term nor a topic
};

// Passes when each of its terms has between min and max hits in the
// document, whichever hits the combination chooses.
class CQueryCountConstraint final : public CQueryTermConstraint {
 public:
  CQueryCountConstraint(CQuery* query, const XmlDom::XmlElement& element);

  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override;

  std::uint32_t Minimum() const { return minimum_; }
  std::uint32_t Maximum() const { return maximum_; }

 private:
  std::uint32_t minimum_ = 1;
  std::uint32_t maximum_ = 0x7FFFFFFF;
};

}  // namespace SearchUtil

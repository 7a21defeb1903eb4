// CQueryOperatorConstraint: a constraint over child constraints ("and",
// "or", "not", "xor"). Children that do not apply (2) never decide.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "searchindex/query/query_constraint.h"

namespace SearchUtil {

class CQuery;

class CQueryOperatorConstraint : public CQueryConstraint {
 public:
  explicit CQueryOperatorConstraint(CQuery* query) : query_(query) {}

  // Stores the manager and hands it to every child.
  void SetHitsManager(CQueryHitsManager* manager) override;
  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override;
  std::uint32_t TestHit(const std::string& termId, const CQueryResult& result, std::uint32_t hit) override;

  // Takes ownership; a null child is left out.
  void AddChild(std::unique_ptr<CQueryConstraint> child);
  std::size_t ChildCount() const { return children_.size(); }
  CQueryConstraint* GetChild(std::size_t index) const;

 protected:
  using Ask = std::function<std::uint32_t(CQueryConstraint&)>;
  // The operator's answer from the children's, asked in order.
  virtual std::uint32_t Combine(const Ask& ask) = 0;

  CQuery* query_;
  std::vector<std::unique_ptr<CQueryConstraint>> children_;
};

// A 0 decides; otherwise 1 when some child passed.
class CQueryAndConstraint final : public CQueryOperatorConstraint {
 public:
  using CQueryOperatorConstraint::CQueryOperatorConstraint;

 protected:
  std::uint32_t Combine(const Ask& ask) override;
};

// A 1 decides; otherwise 0 when some child failed.
class CQueryOrConstraint final : public CQueryOperatorConstraint {
 public:
  using CQueryOperatorConstraint::CQueryOperatorConstraint;

 protected:
  std::uint32_t Combine(const Ask& ask) override;
};

// The first child's answer with 0 and 1 swapped.
class CQueryNotConstraint final : public CQueryOperatorConstraint {
 public:
  using CQueryOperatorConstraint::CQueryOperatorConstraint;

 protected:
  std::uint32_t Combine(const Ask& ask) override;
};

// 1 when an odd number of children passed, 0 when an even number did and
// some child answered.
class CQueryXorConstraint final : public CQueryOperatorConstraint {
 public:
  using CQueryOperatorConstraint::CQueryOperatorConstraint;

 protected:
  std::uint32_t Combine(const Ask& ask) override;
};

}  // namespace SearchUtil

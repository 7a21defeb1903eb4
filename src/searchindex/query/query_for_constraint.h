// CQueryForConstraint ("for-all", "for-any"): a query subtree of its own,
// evaluated once per document of the testing node, whose hits each join
// the combination in turn as one more term for the child constraint. For-all
// fails at the first hit that fails, for-any passes at the first that passes.
//
// Each hit tried spends the query's work budget: nested for constraints
// multiply their hit counts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "searchindex/query/query_hits_manager.h"
#include "searchindex/query/query_operator_constraint.h"

namespace SearchUtil {

class CQueryNode;

class CQueryForConstraint final : public CQueryOperatorConstraint, public CQueryHitsManager {
 public:
  enum Mode : std::uint32_t { kForAll = 0, kForAny = 1 };

  // The node and the child may be null; `depends` are ids that must name
  // terms of the testing node for the constraint to apply.
  CQueryForConstraint(CQuery* query, std::uint32_t mode, std::unique_ptr<CQueryNode> node,
                      std::unique_ptr<CQueryConstraint> child, std::vector<std::string> depends);
  ~CQueryForConstraint() override;

  // As the operator constraints; a new manager checks the dependencies.
  void SetHitsManager(CQueryHitsManager* manager) override;
  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override;
  std::uint32_t TestHit(const std::string& termId, const CQueryResult& result, std::uint32_t hit) override;

  // The iterated node's id answers the added position; other ids and
  // positions are the testing manager's.
  std::int32_t IndexOfId(const std::string& id) const override;
  const CQueryResult* ResultAt(std::int32_t position) const override;
  std::uint32_t AlignedDocument() const override;

  std::uint32_t GetMode() const { return mode_; }
  CQueryNode* Node() const { return node_.get(); }
  const std::vector<std::string>& Dependencies() const { return depends_; }
  bool DependenciesResolve() const { return dependenciesResolve_; }

 protected:
  // Unused: Test asks the one child itself.
  std::uint32_t Combine(const Ask& ask) override;

 private:
  // The node's result on the document, taken once per document; null when
  // the node does not stand on it.
  const CQueryResult* ResultFor(std::uint32_t document);

  std::uint32_t mode_;
  std::unique_ptr<CQueryNode> node_;
  const CQueryResult* nodeResult_ = nullptr;  // the node's record, for resultDocument_
  std::uint32_t resultDocument_;
  bool resultTaken_ = false;
  std::int32_t addedPosition_ = -1;
  bool dependenciesResolve_ = true;
  std::vector<std::string> depends_;
  std::vector<std::uint32_t> extended_;  // the combination with the added entry
};

}  // namespace SearchUtil

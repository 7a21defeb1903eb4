// CQueryAndNode: the documents every child that is not a Not node shares
// and no Not child has hits on. With a query constraint, only the hits of
// the combinations of one hit per child that the constraint passes count.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "searchindex/query/query_hits_manager.h"
#include "searchindex/query/query_node.h"

namespace SearchUtil {

class CQueryAndNode : public CQueryOperatorNode, public CQueryHitsManager {
 public:
  explicit CQueryAndNode(CQuery* query) : CQueryOperatorNode(query) {}

  const CQueryResult& NextResult() override;
  std::uint32_t CurrentDocument() override;
  void SkipDocument() override;
  // A child that is not a Not node vetoes when it has neither hits nor a
  // whole-document match; a Not child when it has either.
  bool RejectsChildResult(std::uint32_t document, CQueryNode* child, const CQueryResult& result) override;
  // Rarest children first, Not children last; rebuilds the id map.
  void Prepare() override;
  // The smallest of the children's.
  std::uint32_t Estimate() override;
  std::uint32_t Kind() const override { return kAndNode; }
  bool IsAtomic() const override { return false; }
  bool IsDissolvable() const override { return true; }
  std::unique_ptr<CQueryNode> Clone() const override;

  std::int32_t IndexOfId(const std::string& id) const override;
  const CQueryResult* ResultAt(std::int32_t position) const override;
  std::uint32_t AlignedDocument() const override { return aligned_; }

 protected:
  CQueryAndNode(const CQueryAndNode& other);

  // Brings the children to the first document every non-Not child is on.
  void Align();
  // Realigns as needed and marks the next call to realign; false, with the
  // result exhausted, when no document is left.
  bool StartResult();
  // The children's results on the aligned document; false when vetoed.
  bool Collect();

  Collection collection_;
  std::uint32_t aligned_ = kNoQueryDocument;
  bool realign_ = true;

 private:
  // The hits of the combinations the query's constraint passes.
  void CombineConstrained();
  void InsertHit(const CQueryHit& hit);

  std::map<std::string, std::int32_t> idMap_;
};

}  // namespace SearchUtil

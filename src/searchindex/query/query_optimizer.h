// CQueryOptimizer: rewrites a parsed query tree into an equal one the
// evaluator handles well: nested Ands and Ors merged, single children
// lifted, negations pushed to the leaves and Ands distributed over Ors, so
// that every And sees its terms and negated terms as direct children (the
// constraints test an And's own children only).
#pragma once

#include <cstdint>
#include <memory>

#include "searchindex/query/query_node.h"

namespace SearchUtil {

class CQuery;

class CQueryOptimizer {
 public:
  // The query is borrowed: the new nodes are made for it, and the copies
  // distribution makes spend its work budget.
  explicit CQueryOptimizer(CQuery* query) : query_(query) {}
  virtual ~CQueryOptimizer() = default;
  CQueryOptimizer(const CQueryOptimizer&) = delete;
  CQueryOptimizer& operator=(const CQueryOptimizer&) = delete;

  // Rewrites until a pass changes nothing, or until the query's budget is
  // spent (the query then keeps its error and the tree as it stands).
  virtual std::unique_ptr<CQueryNode> Optimize(std::unique_ptr<CQueryNode> root);

 private:
  bool MergeAt(CQueryNode* node, std::uint32_t kind);
  std::unique_ptr<CQueryNode> LiftTop(std::unique_ptr<CQueryNode> node, std::uint32_t kind);
  std::unique_ptr<CQueryNode> PushTop(std::unique_ptr<CQueryNode> node);
  std::unique_ptr<CQueryNode> Negate(std::unique_ptr<CQueryNode> node);
  std::unique_ptr<CQueryNode> DistributeTop(std::unique_ptr<CQueryNode> node);

  // Replaces the root with `top`'s answer where `applies`, then visits the
  // children of And, Or and Not kind, last first: a child that `top`
  // replaces goes out and its replacement is appended.
  template <typename Applies, typename Top>
  std::unique_ptr<CQueryNode> RewriteTree(std::unique_ptr<CQueryNode> root, Applies applies, Top top);
  template <typename Applies, typename Top>
  void RewriteChildren(CQueryNode* node, Applies& applies, Top& top);

  CQuery* query_;
  bool changed_ = false;
  bool stopped_ = false;
};

}  // namespace SearchUtil

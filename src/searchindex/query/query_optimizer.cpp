/*
 * Optimize takes ownership of the tree and runs passes over it until one changes nothing, because
 * one step makes work for the next: distribution, for example, leaves Ors and Ands that can be
 * merged. MergeAt edits a node in place and returns whether it did, while the other steps replace
 * whole nodes through RewriteTree and set changed_ themselves. A refused work budget sets
 * stopped_, which ends the tree walks and the passes early.
 */
#include "searchindex/query/query_optimizer.h"

#include <utility>
#include <vector>

#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_not_node.h"
#include "searchindex/query/query_or_node.h"

namespace SearchUtil {

namespace {

// Phrase nodes are left out, so no step enters a phrase and its words keep their order. The cast
// in AsOperator relies on these three kinds being operator nodes.
bool IsRewritable(const CQueryNode* node) {
  const std::uint32_t kind = node->Kind();
  return kind == CQueryNode::kAndNode || kind == CQueryNode::kOrNode || kind == CQueryNode::kNotNode;
}

CQueryOperatorNode* AsOperator(CQueryNode* node) {
  return IsRewritable(node) ? static_cast<CQueryOperatorNode*>(node) : nullptr;
}

// A Not that has a child to negate: one without is kept as it is.
CQueryNode* NegatableChild(CQueryNode* node) {
  if (node->Kind() != CQueryNode::kNotNode) return nullptr;
  auto* not_node = static_cast<CQueryOperatorNode*>(node);
  if (not_node->ChildCount() != 1) return nullptr;
  CQueryNode* child = not_node->GetChild(0);
  // A leaf, or an Or with an id, stays whole below its Not.
  if (!child->IsDissolvable()) return nullptr;
  // Negate would wrap a childless inner Not in a new Not, giving back the same shape, and the loop
  // in PushTop would never end.
  if (child->Kind() == CQueryNode::kNotNode && static_cast<CQueryOperatorNode*>(child)->ChildCount() != 1)
    return nullptr;
  return child;
}

// An id does not prevent lifting, because LiftTop moves it to the child.
bool IsLiftable(CQueryNode* node, std::uint32_t kind) {
  return node->Kind() == kind && static_cast<CQueryOperatorNode*>(node)->ChildCount() == 1;
}

// The first Or without an id under an And.
CQueryOperatorNode* DistributedOr(CQueryNode* node) {
  if (node->Kind() != CQueryNode::kAndNode) return nullptr;
  auto* andNode = static_cast<CQueryOperatorNode*>(node);
  for (std::size_t i = 0; i < andNode->ChildCount(); ++i) {
    CQueryNode* child = andNode->GetChild(i);
    if (child->Kind() == CQueryNode::kOrNode && child->IsDissolvable()) return static_cast<CQueryOperatorNode*>(child);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<CQueryNode> CQueryOptimizer::Optimize(std::unique_ptr<CQueryNode> root) {
  if (root == nullptr) return root;
  // Set so that the first pass runs.
  changed_ = true;
  stopped_ = false;
  while (changed_ && !stopped_) {
    changed_ = false;
    if (MergeAt(root.get(), CQueryNode::kAndNode)) changed_ = true;
    if (MergeAt(root.get(), CQueryNode::kOrNode)) changed_ = true;
    for (const std::uint32_t kind : {CQueryNode::kAndNode, CQueryNode::kOrNode})
      root = RewriteTree(
          std::move(root), [kind](CQueryNode* node) { return IsLiftable(node, kind); },
          [this, kind](std::unique_ptr<CQueryNode> node) { return LiftTop(std::move(node), kind); });
    root = RewriteTree(
        std::move(root), [](CQueryNode* node) { return NegatableChild(node) != nullptr; },
        [this](std::unique_ptr<CQueryNode> node) { return PushTop(std::move(node)); });
    root = RewriteTree(
        std::move(root), [](CQueryNode* node) { return DistributedOr(node) != nullptr; },
        [this](std::unique_ptr<CQueryNode> node) { return DistributeTop(std::move(node)); });
    if (query_->IsCancelled()) stopped_ = true;
  }
  return root;
}

// Merges at the first node that has a mergeable child, parents before children, and returns at
// once; deeper or later places wait for the next pass. And(a, And(b, c)) becomes And(a, b, c).
bool CQueryOptimizer::MergeAt(CQueryNode* node, std::uint32_t kind) {
  CQueryOperatorNode* parent = AsOperator(node);
  if (parent == nullptr) return false;
  bool changed = false;
  const auto mergeable = [kind](const CQueryNode* child) { return child->Kind() == kind && child->IsDissolvable(); };
  if (node->Kind() == kind) {
    for (std::size_t i = 0; i < parent->ChildCount() && !changed; ++i) changed = mergeable(parent->GetChild(i));
  }
  if (changed) {
    // As a scan that moves each merged child's children to the end and
    // goes on at the same place, without shifting the children each time.
    std::vector<std::unique_ptr<CQueryNode>> queue(parent->ChildCount());
    // Taken from the back, so the indexes still to be visited stay valid.
    for (std::size_t i = queue.size(); i-- > 0;) queue[i] = parent->RemoveChild(i);
    // The size is read anew each round, so appended children are scanned too and nested levels
    // dissolve in one go. And(And(a, b), c) ends as And(c, a, b).
    for (std::size_t i = 0; i < queue.size(); ++i) {
      if (!mergeable(queue[i].get())) {
        parent->AddChild(std::move(queue[i]));
        continue;
      }
      std::unique_ptr<CQueryNode> dissolved = std::move(queue[i]);
      auto* op = static_cast<CQueryOperatorNode*>(dissolved.get());
      const std::size_t count = op->ChildCount();
      const std::size_t end = queue.size();
      queue.resize(end + count);
      for (std::size_t k = count; k-- > 0;) queue[end + k] = op->RemoveChild(k);
    }
  }
  if (changed) return true;
  for (std::size_t i = 0; i < parent->ChildCount(); ++i)
    if (MergeAt(parent->GetChild(i), kind)) return true;
  return false;
}

// The root is passed and returned by ownership because `top` may answer with a different node.
template <typename Applies, typename Top>
std::unique_ptr<CQueryNode> CQueryOptimizer::RewriteTree(std::unique_ptr<CQueryNode> root, Applies applies, Top top) {
  if (stopped_) return root;
  if (applies(root.get())) root = top(std::move(root));
  RewriteChildren(root.get(), applies, top);
  return root;
}

template <typename Applies, typename Top>
void CQueryOptimizer::RewriteChildren(CQueryNode* node, Applies& applies, Top& top) {
  CQueryOperatorNode* parent = AsOperator(node);
  if (parent == nullptr) return;
  // Going down keeps the walk right while children are replaced: the replacement is appended
  // behind the indexes still to come, so it is not met a second time. Its own subtree is visited
  // right away through `child`.
  for (std::size_t i = parent->ChildCount(); i-- > 0;) {
    if (stopped_) return;
    CQueryNode* child = parent->GetChild(i);
    if (!IsRewritable(child)) continue;
    if (applies(child)) {
      std::unique_ptr<CQueryNode> replaced = top(parent->RemoveChild(i));
      // The pointer is taken before AddChild takes the ownership; the node itself does not move.
      child = replaced.get();
      parent->AddChild(std::move(replaced));
    }
    RewriteChildren(child, applies, top);
  }
}

// The loop unwraps a whole chain of single-child nodes of this kind. The outer id wins over the
// child's, and an empty one leaves the child's own in place.
std::unique_ptr<CQueryNode> CQueryOptimizer::LiftTop(std::unique_ptr<CQueryNode> node, std::uint32_t kind) {
  while (IsLiftable(node.get(), kind)) {
    std::unique_ptr<CQueryNode> child = static_cast<CQueryOperatorNode*>(node.get())->RemoveChild(0);
    const std::string& id = node->GetId(false);
    // `id` may refer into the old node, so it is copied to the child before the assignment below
    // destroys that node.
    if (!id.empty()) child->SetId(id);
    node = std::move(child);
    changed_ = true;
  }
  return node;
}

// One negation may bring up another: Not(Not(Not(And(a, b)))) first becomes Not(And(a, b)), then
// Or(Not(a), Not(b)).
std::unique_ptr<CQueryNode> CQueryOptimizer::PushTop(std::unique_ptr<CQueryNode> node) {
  while (NegatableChild(node.get()) != nullptr) {
    std::unique_ptr<CQueryNode> child = static_cast<CQueryOperatorNode*>(node.get())->RemoveChild(0);
    node = Negate(std::move(child));
    changed_ = true;
  }
  return node;
}

// Returns the negation of `node` by De Morgan's laws, down to the first nodes that cannot be
// dissolved: And(a, Not(b)) gives Or(Not(a), b).
std::unique_ptr<CQueryNode> CQueryOptimizer::Negate(std::unique_ptr<CQueryNode> node) {
  // Only And, Or and Not nodes are dissolvable.
  CQueryOperatorNode* op = node->IsDissolvable() ? AsOperator(node.get()) : nullptr;
  std::unique_ptr<CQueryOperatorNode> negation;
  // A node that must stay whole is sent to the default case, where it gets a Not around it.
  switch (op != nullptr ? node->Kind() : CQueryNode::kTermNode) {
    case CQueryNode::kNotNode:
      // Two negations cancel, so the inner Not is dropped and its child returned.
      if (op->ChildCount() == 1) return op->RemoveChild(0);
      break;
    case CQueryNode::kAndNode:
      negation = std::make_unique<CQueryOrNode>(query_);
      break;
    case CQueryNode::kOrNode:
      negation = std::make_unique<CQueryAndNode>(query_);
      break;
    default:
      break;
  }
  if (negation == nullptr) {
    auto wrapper = std::make_unique<CQueryNotNode>(query_);
    wrapper->AddChild(std::move(node));
    return wrapper;
  }
  while (op->ChildCount() != 0) negation->AddChild(Negate(op->RemoveChild(0)));
  return negation;
}

// Turns And(a, Or(b, c)) into Or(And(a, b), And(a, c)). One Or is handled per call; a second one
// is then inside each new And, where RewriteChildren finds it when it goes on into the
// replacement.
std::unique_ptr<CQueryNode> CQueryOptimizer::DistributeTop(std::unique_ptr<CQueryNode> node) {
  if (node->Kind() != CQueryNode::kAndNode) return node;
  auto* andNode = static_cast<CQueryOperatorNode*>(node.get());
  std::size_t orIndex = 0;
  for (; orIndex < andNode->ChildCount(); ++orIndex) {
    const CQueryNode* child = andNode->GetChild(orIndex);
    if (child->Kind() == CQueryNode::kOrNode && child->IsDissolvable()) break;
  }
  if (orIndex == andNode->ChildCount()) return node;

  // Every copy but the last is new work: ask the budget before anything
  // moves, so that a refusal leaves the tree whole.
  const std::uint64_t copies = andNode->NodeCount() - andNode->GetChild(orIndex)->NodeCount();
  // The And without this Or is needed once per alternative, and the last use takes the original.
  // With a count of 3 and 4 alternatives, 3 * 3 = 9 units are asked for.
  auto* orNode = static_cast<CQueryOperatorNode*>(andNode->GetChild(orIndex));
  const std::size_t alternatives = orNode->ChildCount();
  if (alternatives > 1 && !query_->SpendWork(copies * (alternatives - 1))) {
    stopped_ = true;
    return node;
  }
  std::unique_ptr<CQueryNode> taken = andNode->RemoveChild(orIndex);
  orNode = static_cast<CQueryOperatorNode*>(taken.get());
  auto distributed = std::make_unique<CQueryOrNode>(query_);
  // An Or without alternatives matches nothing, and neither does an And over it: the loop is
  // passed over and the empty Or replaces the whole And.
  for (std::size_t k = 0; k < alternatives; ++k) {
    std::unique_ptr<CQueryNode> alternative = orNode->RemoveChild(0);
    if (k + 1 < alternatives) {
      std::unique_ptr<CQueryNode> copy = node->Clone();
      static_cast<CQueryOperatorNode*>(copy.get())->AddChild(std::move(alternative));
      distributed->AddChild(std::move(copy));
    } else {
      // `andNode` points into `node`, so the alternative is added before the ownership moves.
      andNode->AddChild(std::move(alternative));
      distributed->AddChild(std::move(node));
    }
  }
  changed_ = true;
  return distributed;
}

}  // namespace SearchUtil

/*
 * Works on a query held as a postfix list, where each operator follows its operands and its
 * operand count alone marks where its subtree begins. Flattening merges operators into parents
 * that accept them, and preparing lets nodes expand themselves in place. The list holds raw
 * pointers, so whatever takes a node out must delete it or pass it on.
 */
#include "search/textquery/query_list.h"

#include <vector>

#include "search/textquery/search_node.h"

namespace KardoRes {
namespace {

const CSearchNode& nodeAt(const CObArray2& list, int32_t i) { return *static_cast<const CSearchNode*>(list.GetAt(i)); }

CSearchNode* popBack(CObArray2& list) {
  auto* node = static_cast<CSearchNode*>(list.GetAt(list.GetSize() - 1));
  list.SetSize(list.GetSize() - 1);
  return node;
}

// Pops the subtree at the end of list onto work, root first, each
// operand's subtree after it in reverse postfix order, dissolving the
// operator operands the root accepts.
void absorbSubtree(CObArray2& list, std::vector<CSearchNode*>& work) {
  CSearchNode* root = popBack(list);
  work.push_back(root);
  if (!root->IsOperator()) return;
  auto& op = static_cast<CSearchOperator&>(*root);
  int32_t remaining = op.GetOperandCount();
  while (remaining > 0 && !list.IsEmpty()) {
    --remaining;
    CSearchNode& child = *static_cast<CSearchNode*>(list.GetAt(list.GetSize() - 1));
    if (!child.IsOperator()) {
      work.push_back(popBack(list));
      continue;
    }
    auto& childOp = static_cast<CSearchOperator&>(child);
    // The operands come off the list last to first, so the base comes last.
    const bool basePosition = remaining == 0;
    if (op.CanAbsorb(childOp, basePosition)) {
      const int32_t count = childOp.GetOperandCount();
      // The child's operands replace the child: a parent of 2 absorbing a child of 3 ends with 4.
      // All 3 are still on the list, so remaining grows by 3 and they may be absorbed in turn.
      op.SetOperandCount(op.GetOperandCount() + count - 1);
      remaining += count;
      delete popBack(list);
    } else {
      absorbSubtree(list, work);
    }
  }
}

}  // namespace

// For a, b, OR, c, AND with two operands each, the AND at index 4 counts itself, c and the 3
// entries of the OR, giving 5. A list too short for the operand count ends the walk early.
int32_t SubtreeSize(const CObArray2& list, int32_t index) {
  if (index < 0 || index >= list.GetSize()) return 0;
  const CSearchNode& node = nodeAt(list, index);
  if (!node.IsOperator()) return 1;
  int32_t size = 1;
  int32_t operand = index - 1;
  const int32_t count = static_cast<const CSearchOperator&>(node).GetOperandCount();
  for (int32_t k = 0; k < count && operand >= 0; ++k) {
    const int32_t operandSize = SubtreeSize(list, operand);
    size += operandSize;
    operand -= operandSize;
  }
  return size;
}

void FlattenQuery(CObArray2& list) {
  std::vector<CSearchNode*> work;
  while (!list.IsEmpty()) absorbSubtree(list, work);
  // The work list is in reverse postfix order throughout, so one backward pass restores the order
  // of all subtrees.
  for (auto node = work.rbegin(); node != work.rend(); ++node) list.SetAtGrow(list.GetSize(), *node);
}

int32_t PrepareQuery(CObArray2& list, CSearchNode*& failing) {
  failing = nullptr;
  // The size is read anew each round because Prepare can insert and remove entries.
  for (int32_t i = 0; i < list.GetSize();) {
    auto* node = static_cast<CSearchNode*>(list.GetAt(i));
    const int32_t result = node->Prepare(list, i);
    if (result == kSearchStepOver) {
      ++i;
    } else if (result < 0) {
      // Looked up again instead of using node, since Prepare may have deleted the node it was
      // called on.
      failing = i < list.GetSize() ? static_cast<CSearchNode*>(list.GetAt(i)) : nullptr;
      return result;
    } else {
      // A node answering 0 would be prepared again for ever.
      i += result > 0 ? result : 1;
    }
  }
  return 0;
}

void CloneQuery(const CObArray2& source, CObArray2& target) {
  // Empties target before reading source, so the two must be different lists.
  target.TruncateDeleting(0);
  for (int32_t i = 0; i < source.GetSize(); ++i) target.SetAtGrow(target.GetSize(), nodeAt(source, i).Clone().release());
}

int32_t CountOperators(const CObArray2& list) {
  int32_t count = 0;
  for (int32_t i = 0; i < list.GetSize(); ++i) count += nodeAt(list, i).IsOperator() ? 1 : 0;
  return count;
}

}  // namespace KardoRes

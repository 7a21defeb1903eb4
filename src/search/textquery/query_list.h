// Operations on a query as a postfix list of nodes (index 0 is the first
// node; an operator's operands stand before it, its last operand just
// before it).
#pragma once

#include <cstdint>

#include "core/collections/ob_array.h"

namespace KardoRes {

class CSearchNode;

// Entries of the subtree whose root stands at index: 1 for an operand.
// A subtree cut short by the list's start counts what is there.
int32_t SubtreeSize(const CObArray2& list, int32_t index);

// Dissolves operator operands into their parents where the parent accepts
// them (CSearchOperator::CanAbsorb); the list stays in postfix order. A
// dissolved operator is deleted.
void FlattenQuery(CObArray2& list);

// Prepares every node from the first on. Answers 0, or the first failing
// node's code with that node in failing (null otherwise).
int32_t PrepareQuery(CObArray2& list, CSearchNode*& failing);

// Empties target (deleting its nodes) and fills it with clones of source's.
void CloneQuery(const CObArray2& source, CObArray2& target);

int32_t CountOperators(const CObArray2& list);

}  // namespace KardoRes

// The operands of an operator as the boolean operators walk them.
#pragma once

#include <cstdint>
#include <vector>

#include "search/textquery/search_node.h"

namespace KardoRes {

// Position 0 holds the last operand of the query text; the base of ANDNOT,
// ANDEQUALS and NOTEQUALS, the first operand, stands at the highest.
inline std::vector<CSearchNode*> OperandsOf(const CSearchNodeArray& operands) {
  std::vector<CSearchNode*> nodes;
  nodes.reserve(static_cast<size_t>(operands.GetSize()));
  for (int32_t i = 0; i < operands.GetSize(); ++i) nodes.push_back(operands.NodeAt(i));
  return nodes;
}

}  // namespace KardoRes

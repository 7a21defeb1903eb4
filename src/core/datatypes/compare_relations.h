// Names of the compare relations: the operator names of the named compare and
// the constant names that scripts see.
#pragma once

#include <cstdint>
#include <span>

struct CompareRelationName {
  const char16_t* constant;      // "dtCompareEqual"
  const char16_t* operatorName;  // "equal"; null for the request flag
  uint32_t bit;
};

// The twelve relations in bit order, then dtCompareCrossSubtype, which has no
// operator name.
std::span<const CompareRelationName> CompareRelationNames();

// The bit of one of the twelve operator names, matched exactly (case and
// whole text); 0 for any other text, null included.
uint32_t CompareRelationFromOperatorName(const char16_t* op);

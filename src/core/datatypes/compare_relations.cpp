/*
 * Turns an operator name into its relation bit by walking one constant table and comparing whole
 * texts. The same table is handed out as a span for callers that list the constant names, so a
 * relation added there reaches both uses.
 */
#include "core/datatypes/compare_relations.h"

#include <iterator>
#include <string_view>

#include "core/interfaces/datatypes.h"

namespace {

constexpr CompareRelationName kRelationNames[] = {
    {u"dtCompareEqual", u"equal", dtCompareEqual},
    {u"dtCompareLessThan", u"less-than", dtCompareLessThan},
    {u"dtCompareGreaterThan", u"greater-than", dtCompareGreaterThan},
    {u"dtCompareLeftInRight", u"left-in-right", dtCompareLeftInRight},
    {u"dtCompareRightInLeft", u"right-in-left", dtCompareRightInLeft},
    {u"dtCompareIntersect", u"intersect", dtCompareIntersect},
    {u"dtCompareStartsBefore", u"starts-before", dtCompareStartsBefore},
    {u"dtCompareStartsEqual", u"starts-equal", dtCompareStartsEqual},
    {u"dtCompareStartsAfter", u"starts-after", dtCompareStartsAfter},
    {u"dtCompareEndsBefore", u"ends-before", dtCompareEndsBefore},
    {u"dtCompareEndsEqual", u"ends-equal", dtCompareEndsEqual},
    {u"dtCompareEndsAfter", u"ends-after", dtCompareEndsAfter},
    {u"dtCompareCrossSubtype", nullptr, dtCompareCrossSubtype},
};

}  // namespace

std::span<const CompareRelationName> CompareRelationNames() { return kRelationNames; }

uint32_t CompareRelationFromOperatorName(const char16_t* op) {
  if (op == nullptr) return 0;
  const std::u16string_view name(op);
  for (const CompareRelationName& relation : kRelationNames) {
    // The null test has to come first, since comparing a view with a null pointer would read
    // through it. It also keeps dtCompareCrossSubtype from being found by name.
    if (relation.operatorName != nullptr && name == relation.operatorName) return relation.bit;
  }
  // CompareEx turns this 0 into S_FALSE without calling Compare.
  return 0;
}

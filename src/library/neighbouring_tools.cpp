/*
 * Turns comparisons into three-way orders: font map names through UStrCmp, reference keys by
 * asking the data type for relation bits and testing those bits in a fixed sequence.
 */
#include "library/neighbouring_tools.h"

#include "core/unicode/wide_text.h"

namespace {

// The relations the order asks about.
constexpr std::uint32_t kOrderMask = dtCompareEqual | dtCompareStartsBefore | dtCompareStartsEqual | dtCompareEndsBefore;

}  // namespace

std::int32_t CompareFontMapNames(const char16_t* a, const char16_t* b) {
  const int difference = UStrCmp(a, b);
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

std::uint32_t CompareReferenceTexts(IQelDataTypeCompare& compare, const unicode::ustring& left,
                                    const unicode::ustring& right, std::uint32_t mask) {
  std::uint32_t relations = 0;
  compare.Compare(left.c_str(), right.c_str(), mask, &relations);  // a failure leaves no bits
  return relations;
}

std::int32_t OrderReferenceTexts(IQelDataTypeCompare& compare, const unicode::ustring& left,
                                 const unicode::ustring& right) {
  const std::uint32_t relations = CompareReferenceTexts(compare, left, right, kOrderMask);
  if ((relations & dtCompareStartsBefore) != 0) return -1;
  // The end bit counts only together with an equal start. If left runs from 3 to 4 and right from
  // 1 to 9, left ends first yet belongs after right.
  if ((relations & dtCompareStartsEqual) != 0 && (relations & dtCompareEndsBefore) != 0) return -1;
  if ((relations & dtCompareEqual) != 0) return 0;
  return 1;
}

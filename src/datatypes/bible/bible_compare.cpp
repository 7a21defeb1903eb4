/*
 * Compares two Bible references and reports their relations as bits, keeping those the caller's
 * mask asks for. Compare first parses both texts, then takes one of two paths: a common prefix
 * sends the full texts to the standard compare, and otherwise the converter turns each into a key
 * range for Relations. Both helpers are members filled on first need, so later calls on the object
 * reuse them.
 */
#include "datatypes/bible/bible_compare.h"

#include <string_view>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/datatypes/data_type_names.h"
#include "core/datatypes/data_type_reference.h"
#include "core/unicode/wide_text.h"
#include "datatypes/stock/reference_prefix.h"
#include "datatypes/stock/standard_compare.h"

namespace DataTypeBibleImpl {

namespace {

// Both ends belong to the range. Relations relies on start <= end, which Compare establishes
// before calling it.
struct KeyRange {
  uint32_t start = 0;
  uint32_t end = 0;
};

// For a = 5..9 and b = 7..12 this gives Intersect, StartsBefore and EndsBefore beside
// CrossSubtype; LessThan stays out because 9 is not below 7.
uint32_t Relations(KeyRange a, KeyRange b) {
  uint32_t held = dtCompareCrossSubtype;
  if (a.start == b.start && a.end == b.end) held |= dtCompareEqual;
  if (a.end < b.start) held |= dtCompareLessThan;
  if (a.start > b.end) held |= dtCompareGreaterThan;
  if (a.start >= b.start && a.end <= b.end) held |= dtCompareLeftInRight;
  if (a.start <= b.start && a.end >= b.end) held |= dtCompareRightInLeft;
  if (a.start <= b.end && b.start <= a.end) held |= dtCompareIntersect;
  held |= a.start < b.start ? dtCompareStartsBefore : a.start == b.start ? dtCompareStartsEqual : dtCompareStartsAfter;
  held |= a.end < b.end ? dtCompareEndsBefore : a.end == b.end ? dtCompareEndsEqual : dtCompareEndsAfter;
  return held;
}

}  // namespace

CQelDataTypeBibleCompare::CQelDataTypeBibleCompare() = default;
CQelDataTypeBibleCompare::~CQelDataTypeBibleCompare() = default;

IKardoBibleDataTypeReferenceConvert& CQelDataTypeBibleCompare::Converter() {
  if (!converter_) converter_ = ReferenceConverterHandle::Create();
  return *converter_;
}

HRESULT CQelDataTypeBibleCompare::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                          uint32_t* relations) {
  return MethodFrame([&] {
    // Set before the early returns below, which leave the result as it is here.
    InitOutValue(relations);
    // A text outside the reference rule relates to nothing, on either path.
    if (!DataTypeReference::Parse(WideStrView(left)) || !DataTypeReference::Parse(WideStrView(right))) return;
    // Copies are handed to the prefix test, so left and right still point at the full texts that
    // both paths need.
    const char16_t* leftRest = left;
    const char16_t* rightRest = right;
    if (DataTypeStockImpl::detail::SkipCommonPrefix(leftRest, rightRest)) {
      // One name and map: the dotted numbers decide, without the converter.
      if (!standard_) standard_ = std::make_unique<DataTypeStockImpl::CQelDataTypeStandardCompare>();
      ThrowIfFailedSeeLog(standard_->Compare(left, right, mask, relations));
      return;
    }
    const std::u16string_view leftType = DataTypeImplementationKey(DataTypeOfReference(WideStrView(left)));
    const std::u16string_view rightType = DataTypeImplementationKey(DataTypeOfReference(WideStrView(right)));
    if (leftType != rightType) return;
    KeyRange ranges[2];
    const char16_t* texts[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
      const HRESULT hr = Converter().ConvertReferenceToKeys(texts[i], &ranges[i].start, &ranges[i].end);
      ThrowIfFailedSeeLog(hr);
      // A text the converter cannot read relates to nothing.
      if (hr != S_OK) return;
      // An end below its start becomes a single position: 10..0 is compared as 10..10. Left alone,
      // it would be both less and greater than 5..5.
      if (ranges[i].end < ranges[i].start) ranges[i].end = ranges[i].start;
    }
    *relations = Relations(ranges[0], ranges[1]) & mask;
  });
}

HRESULT CQelDataTypeBibleCompare::MakeIndexReferences(const char16_t*, char16_t**, char16_t**) { return E_NOTIMPL; }

namespace {
const ClassRegistration<CQelDataTypeBibleCompare> kRegisterBibleCompare(CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare);
}  // namespace

}  // namespace DataTypeBibleImpl

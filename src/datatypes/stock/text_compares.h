// Stock compares of references read as plain text after their prefix.
//
// The lexicographic compare orders what follows two references' common
// data-type prefix by 16-bit code unit (a text that ends first is smaller).
// It answers 1 when no asked relation holds, texts of different data types
// included, and 0 otherwise.
//
// The wildcard string compare matches the texts after each reference's first
// '.' (the prefixes are not compared; no '.' reads as empty): "?" matches any
// unit, "*" anything from there on. Where a "?" was matched, only equality is
// reported: smaller or greater becomes no relation. An empty reference holds
// no relation. It answers 0.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"

namespace DataTypeStockImpl {

class CQelDataTypeLexicographicCompare final
    : public Component<CQelDataTypeLexicographicCompare, IQelDataTypeCompare, IQelDataTypeCompareEx>,
      public IQelDataTypeCompareExImpl<CQelDataTypeLexicographicCompare> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
};

class CQelDataTypeWildcardStringCompare final
    : public Component<CQelDataTypeWildcardStringCompare, IQelDataTypeCompare, IQelDataTypeCompareEx>,
      public IQelDataTypeCompareExImpl<CQelDataTypeWildcardStringCompare> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
};

}  // namespace DataTypeStockImpl

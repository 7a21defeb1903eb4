// The standard compares of dotted hierarchical references ("bible.1.2.3",
// "bible.1.2.3-1.2.5", "page.xii"): a reference that stops at a level names
// the whole unit, so bible.1.2 contains bible.1.2.3.
//
// A reference is a prefix (the data type name, up to its first '.'), a start
// part and optionally '-' and an end part written in full from the top level.
// A part is at most 63 components separated by '.'; a component's value is a
// signed 32-bit number:
//
//   standard                 digits: the decimal value of the digit run,
//                            modulo 2^32 (12a is 12);
//                            a roman letter (IVXLCDM, either case) or the
//                            end of the text: the numeral's value plus
//                            -2147483648, or plus -2147383648 when the first
//                            letter is upper case (so lower-case numerals come
//                            first, and both before every number);
//                            anything else, an empty inner component too:
//                            2147483647.
//   with letters             digits: as above;
//                            lower-case letters a-z: the run read in base 27
//                            (a = 1 ... z = 26, aa = 28) minus 10000000;
//                            anything else, an empty component included:
//                            2147483647, the value the standard compare gives
//                            what it cannot read.
//
// Texts with different prefixes hold no relation and answer 0. More than 63
// components in a part, or a null out pointer, answer E_FAIL.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"

namespace DataTypeStockImpl {

// The relations of `mask` that hold between two references under the
// standard compare, for implementations that hand comparisons on to it.
HRESULT StandardCompare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations);

class CQelDataTypeStandardCompare final
    : public Component<CQelDataTypeStandardCompare, IQelDataTypeCompare, IQelDataTypeCompareEx>,
      public IQelDataTypeCompareExImpl<CQelDataTypeStandardCompare> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
};

class CQelDataTypeStandardCompareWithLetter final
    : public Component<CQelDataTypeStandardCompareWithLetter, IQelDataTypeCompare, IQelDataTypeCompareEx>,
      public IQelDataTypeCompareExImpl<CQelDataTypeStandardCompareWithLetter> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
};

}  // namespace DataTypeStockImpl

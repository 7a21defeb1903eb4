// DataTypeBibleImpl::CQelDataTypeBibleCompare
// ("DataTypeBibleImpl.QelDataTypeBibleCompare"): the compare of the Bible data
// types. Two references written in the same data type name and map are
// compared as dotted numbers by the standard compare; references of
// different maps are turned into position keys by the reference converter
// ("KardoRes.KardoBibleDataTypeReferenceConverter") and compared as closed
// ranges of keys, which always reports dtCompareCrossSubtype when asked.
//
// Types other than "bible" on either side, and a text the converter does not
// read, relate to nothing. The standard compare and the converter are made
// on first need and kept. MakeIndexReferences is not provided.
#pragma once

#include <cstdint>
#include <memory>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/bible_reference_converter.h"
#include "core/interfaces/datatypes.h"
#include "datatypes/bible/reference_converter_handle.h"

namespace DataTypeBibleImpl {

class CQelDataTypeBibleCompare final
    : public Component<CQelDataTypeBibleCompare, IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeIndexing>,
      public DataTypeStockImpl::IQelDataTypeCompareExImpl<CQelDataTypeBibleCompare> {
 public:
  CQelDataTypeBibleCompare();
  ~CQelDataTypeBibleCompare() override;

  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
  HRESULT MakeIndexReferences(const char16_t* reference, char16_t** first, char16_t** second) override;

 private:
  IKardoBibleDataTypeReferenceConvert& Converter();

  std::unique_ptr<IQelDataTypeCompare> standard_;
  ReferenceConverterHandle converter_;
};

}  // namespace DataTypeBibleImpl

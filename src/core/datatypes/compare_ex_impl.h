// The named compare of every compare implementation, built on its Compare.
#pragma once

#include <cstdint>

#include "core/com/check.h"
#include "core/datatypes/compare_relations.h"
#include "core/interfaces/datatypes.h"

namespace DataTypeStockImpl {

// Mix-in for a class T that implements IQelDataTypeCompare:
//
//   class CMyCompare final
//       : public Component<CMyCompare, IQelDataTypeCompare, IQelDataTypeCompareEx>,
//         public DataTypeStockImpl::IQelDataTypeCompareExImpl<CMyCompare> { ... };
//
// T's Component answers QueryInterface for IQelDataTypeCompareEx. Classes
// that know further operators override CompareEx and call
// IQelDataTypeCompareExImpl<T>::CompareEx for the twelve relation names.
//
// CompareEx runs no handler of its own: a failing Compare (its decline
// E_NOTIMPL included) is thrown to the caller as the "see the log" text.
template <class T>
class IQelDataTypeCompareExImpl : public virtual IQelDataTypeCompareEx {
 public:
  HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) override {
    const uint32_t bit = CompareRelationFromOperatorName(op);
    if (bit == 0) return S_FALSE;
    uint32_t relations = 0;
    ThrowIfFailedSeeLog(static_cast<T*>(this)->Compare(left, right, bit, &relations));
    return (relations & bit) != 0 ? S_OK : S_FALSE;
  }

 protected:
  IQelDataTypeCompareExImpl() = default;
  ~IQelDataTypeCompareExImpl() override = default;
};

}  // namespace DataTypeStockImpl

// An array of pointers to objects of one class. The array owns nothing;
// DeleteRange and DeleteAll delete the objects they remove. The class must
// be complete where DeleteRange is instantiated: a header that only
// declares it adds an extern template, its source the instantiation.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "core/collections/array.h"

template <class T, MFCObjectType TypeCode>
class CPtrArrayOf : public CArray<T*, T*, TypeCode> {
 public:
  // Deletes the objects of count elements from first and removes them. A
  // range outside the array throws std::out_of_range and deletes nothing.
  void DeleteRange(int32_t first, int32_t count);
  void DeleteAll() { DeleteRange(0, this->GetSize()); }
};

template <class T, MFCObjectType TypeCode>
void CPtrArrayOf<T, TypeCode>::DeleteRange(int32_t first, int32_t count) {
  if (first < 0 || count < 0 || count > this->GetSize() - first) throw std::out_of_range("array range out of range");
  for (int32_t i = first; i < first + count; ++i) {
    delete this->GetAt(i);
    this->SetAt(i, nullptr);
  }
  this->RemoveAt(first, count);
}

#include "text/mlstring/mlstring_ptr_array.h"

#include <stdexcept>

#include "text/mlstring/mlstring.h"

void CMLStringPtrArray::DeleteRange(int32_t first, int32_t count) {
  if (first < 0 || count < 0 || count > GetSize() - first) throw std::out_of_range("array range out of range");
  for (int32_t i = first; i < first + count; ++i) {
    delete GetAt(i);
    SetAt(i, nullptr);
  }
  RemoveAt(first, count);
}

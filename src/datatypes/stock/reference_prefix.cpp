/*
 * Advances two references past their equal text up to the first dot, or leaves both pointers
 * unmoved when it answers false.
 */
#include "datatypes/stock/reference_prefix.h"

#include <cstdint>

namespace DataTypeStockImpl::detail {

bool SkipCommonPrefix(const char16_t*& left, const char16_t*& right) {
  if (left == nullptr || right == nullptr) return false;
  for (uint32_t i = 0;; ++i) {
    if (left[i] != right[i] || left[i] == 0) return false;
    if (left[i] == u'.') {
      left += i + 1;
      right += i + 1;
      return true;
    }
  }
}

}  // namespace DataTypeStockImpl::detail

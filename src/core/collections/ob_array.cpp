#include "core/collections/ob_array.h"

void CObArray2::SetAt(int32_t i, CObject* element) {
  CObject*& slot = ElementAt(i);
  // Storing the object already held must not free it under the caller.
  if (slot != element) delete slot;
  slot = element;
}

uint16_t CWordStack::Pop() {
  const uint16_t top = Top();
  SetSize(GetSize() - 1);
  return top;
}

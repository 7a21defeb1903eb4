/*
 * Removes or replaces array elements, either deleting the object that leaves its slot or handing
 * the element to the caller.
 */
#include "core/collections/ob_array.h"

#include "core/log/log.h"

void CObArray::TruncateDeleting(int32_t newSize, int32_t growBy) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Needs to be unit tested.");
  if (newSize < 0) throw std::out_of_range("negative array size");
  for (int32_t i = newSize; i < GetSize(); ++i) {
    delete GetAt(i);
    // Cleared at once, so no slot points to a deleted object while later destructors run.
    SetAt(i, nullptr);
  }
  SetSize(newSize, growBy);
}

void CObArray2::SetAt(int32_t i, CObject* element) {
  CObject*& slot = ElementAt(i);
  // Storing the object already held must not free it under the caller.
  if (slot != element) delete slot;
  slot = element;
}

CObject* CObStack2::Pop() {
  if (IsEmpty()) return nullptr;
  CObject* top = GetAt(GetSize() - 1);
  SetSize(GetSize() - 1);
  return top;
}

uint16_t CWordStack::Pop() {
  // Top throws on an empty stack, before the size could go negative.
  const uint16_t top = Top();
  SetSize(GetSize() - 1);
  return top;
}

// Arrays of object pointers. CObArray does not own the objects it points to;
// CObArray2 deletes the object that its SetAt replaces, and nothing else.
#pragma once

#include "core/collections/array.h"

class CObArray : public CArray<CObject*, CObject*, MFCObjectType::ObArray> {
 public:
  // Deletes the objects from newSize to the end, then SetSize(newSize,
  // growBy). A negative newSize throws std::out_of_range and deletes nothing.
  void TruncateDeleting(int32_t newSize, int32_t growBy = -1);
};

class CObArray2 : public CObArray {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::ObArray2; }

  // Deletes the object held at i (when there is one) before storing element,
  // which must not be that same object.
  void SetAt(int32_t i, CObject* element);
};

// A stack of object pointers; the top is the last element. Popping hands the
// object to the caller.
class CObStack2 : public CObArray2 {
 public:
  void Push(CObject* element) { SetAtGrow(GetSize(), element); }
  // Null when the stack is empty.
  CObject* Pop();
  CObject* Top() const { return IsEmpty() ? nullptr : GetAt(GetSize() - 1); }
};

// A stack of 16-bit values; the top is the last element.
class CWordStack : public CArray<uint16_t, uint16_t, MFCObjectType::WordArray> {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::WordStack; }

  void Push(uint16_t value) { SetAtGrow(GetSize(), value); }
  // Top and Pop throw std::out_of_range on an empty stack.
  uint16_t Top() const { return GetAt(GetSize() - 1); }
  uint16_t Pop();
};

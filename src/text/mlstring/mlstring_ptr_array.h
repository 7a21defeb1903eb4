// CMLStringPtrArray: an array of CMLString pointers that owns nothing;
// DeleteRange and DeleteAll delete the strings they remove.
// CMLStringPtrArray2 owns its strings and deletes them when destroyed.
#pragma once

#include <cstdint>

#include "core/collections/array.h"

class CMLString;

class CMLStringPtrArray : public CArray<CMLString*, CMLString*, MFCObjectType::ObArray> {
 public:
  // Deletes the strings of count elements from first and removes them. A
  // range outside the array throws std::out_of_range and deletes nothing.
  void DeleteRange(int32_t first, int32_t count);
  void DeleteAll() { DeleteRange(0, GetSize()); }
};

class CMLStringPtrArray2 : public CMLStringPtrArray {
 public:
  CMLStringPtrArray2() = default;
  ~CMLStringPtrArray2() override { DeleteAll(); }
};

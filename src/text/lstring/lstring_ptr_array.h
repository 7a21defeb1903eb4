// CLStringPtrArray: an array of CLString pointers. The array itself owns
// nothing; DeleteRange and DeleteAll delete the strings they remove.
// CLStringPtrArray2 owns its strings and deletes them when destroyed.
#pragma once

#include <cstdint>

#include "core/collections/array.h"

class CLString;

class CLStringPtrArray : public CArray<CLString*, CLString*, MFCObjectType::PtrArray> {
 public:
  // Deletes the strings of count elements from first and removes them. A
  // range outside the array throws std::out_of_range and deletes nothing.
  void DeleteRange(int32_t first, int32_t count);
  void DeleteAll() { DeleteRange(0, GetSize()); }
};

class CLStringPtrArray2 : public CLStringPtrArray {
 public:
  CLStringPtrArray2() = default;
  ~CLStringPtrArray2() override { DeleteAll(); }
};

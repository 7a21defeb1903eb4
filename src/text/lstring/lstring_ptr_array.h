// CLStringPtrArray: an array of CLString pointers. The array itself owns
// nothing; DeleteRange and DeleteAll delete the strings they remove.
// CLStringPtrArray2 owns its strings and deletes them when destroyed.
#pragma once

#include "core/collections/ptr_array_of.h"

class CLString;

extern template class CPtrArrayOf<CLString, MFCObjectType::PtrArray>;

class CLStringPtrArray : public CPtrArrayOf<CLString, MFCObjectType::PtrArray> {};

class CLStringPtrArray2 : public CLStringPtrArray {
 public:
  CLStringPtrArray2() = default;
  ~CLStringPtrArray2() override { DeleteAll(); }
};

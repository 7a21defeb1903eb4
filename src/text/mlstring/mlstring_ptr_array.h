// CMLStringPtrArray: an array of CMLString pointers that owns nothing;
// DeleteRange and DeleteAll delete the strings they remove.
// CMLStringPtrArray2 owns its strings and deletes them when destroyed.
#pragma once

#include "core/collections/ptr_array_of.h"

class CMLString;

extern template class CPtrArrayOf<CMLString, MFCObjectType::ObArray>;

class CMLStringPtrArray : public CPtrArrayOf<CMLString, MFCObjectType::ObArray> {};

class CMLStringPtrArray2 : public CMLStringPtrArray {
 public:
  CMLStringPtrArray2() = default;
  ~CMLStringPtrArray2() override { DeleteAll(); }
};

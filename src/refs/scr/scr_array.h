// Lists of compact scripture references. CScrArray2 owns its references and
// deletes them when it is emptied or destroyed.
#pragma once

#include <memory>

#include "core/collections/array.h"
#include "refs/scr/scr.h"

namespace refs {

class CScrArray : public CArray<CScr*, CScr*, MFCObjectType::ScrArray> {};

class CScrArray2 : public CScrArray {
 public:
  CScrArray2() = default;
  ~CScrArray2() override { RemoveAllScrs(); }

  MFCObjectType GetObjectType() const override { return MFCObjectType::ScrArray2; }

  // Appends the reference; answers its index.
  int32_t Add(std::unique_ptr<CScr> scr) {
    const int32_t index = GetSize();
    SetAtGrow(index, scr.get());
    scr.release();
    return index;
  }
  const CScr& ScrAt(int32_t i) const { return *GetAt(i); }

  // Deletes every reference and empties the list.
  void RemoveAllScrs() {
    for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
    RemoveAll();
  }
};

// The reference list of a display window's navigation.
class CNavScrArray : public CScrArray2 {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::NavScrArray; }
};

}  // namespace refs

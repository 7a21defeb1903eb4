// CTab and CTabArray: the tab stops of a paragraph style, in record order.
//
// Tab record (little-endian): u16 (not used), u16 type, s16 position in
// twips. A tab array is a u16 count, then that many tab records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/object.h"

namespace input {
class File;
}

class CTab : public CObject {
 public:
  CTab() = default;
  CTab(std::uint16_t type, std::int32_t position) : m_wTabType(type), m_nTabPos(position) {}
  CTab(const CTab&) = default;
  CTab& operator=(const CTab&) = default;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Tab; }

  void Load(input::File& file);

  std::uint16_t m_wTabType = 0;
  std::int32_t m_nTabPos = 0;
};

class CTabArray : public CObject {
 public:
  CTabArray() = default;
  CTabArray(const CTabArray& other) { *this = other; }
  CTabArray& operator=(const CTabArray& other);
  ~CTabArray() override { RemoveAll(); }

  MFCObjectType GetObjectType() const override { return MFCObjectType::TabArray; }

  // Reads the count and appends the tabs. The count is checked against the
  // bytes left before room is made; a short array throws io::OverrunError
  // and appends nothing.
  void Load(input::File& file);
  // Deletes the tabs from the last to the first.
  void RemoveAll();
  void Add(const CTab& tab) { tabs_.push_back(std::make_unique<CTab>(tab)); }

  int GetSize() const { return static_cast<int>(tabs_.size()); }
  const CTab& GetAt(int i) const { return *tabs_.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<std::unique_ptr<CTab>> tabs_;
};

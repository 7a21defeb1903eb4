// CParaStyleTable: the paragraph styles of a title in record order, read
// with its format list from the style chunk and shared by every paragraph
// list of the title.
//
// Style table record: u16 count n, then n style records (para_style.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/object.h"
#include "layout/style/para_style.h"

class CFormatList;
class IColorTable;
class ITitle;

namespace input {
class File;
}

class CParaStyleTable : public CObject {
 public:
  CParaStyleTable() = default;
  CParaStyleTable(const CParaStyleTable&) = delete;
  CParaStyleTable& operator=(const CParaStyleTable&) = delete;
  ~CParaStyleTable() override { RemoveAll(); }

  MFCObjectType GetObjectType() const override { return MFCObjectType::ParaStyleTable; }

  // Replaces the table with the styles of a style table record; answers the
  // count. A short record throws io::OverrunError and leaves the table
  // empty.
  std::int32_t Load(input::File& file, CFormatList* formats, ITitle* title);
  // The first style, in table order, with the number; null when none has it.
  CParaStyle* FindStyle(std::int32_t number) const;
  void RemoveAll() { styles_.clear(); }
  // Six colours per style: pattern foreground and background, then the
  // left, right, top and bottom border colours.
  void AddColors(IColorTable& colors) const;

  std::int32_t GetCount() const { return static_cast<std::int32_t>(styles_.size()); }
  CParaStyle* GetAt(std::int32_t i) const { return styles_.at(static_cast<std::size_t>(i)).get(); }
  void Add(std::unique_ptr<CParaStyle> style) { styles_.push_back(std::move(style)); }

 private:
  std::vector<std::unique_ptr<CParaStyle>> styles_;
};

// CFontTable: the font objects of one title, one per distinct logical font,
// owned here and shared by the title's formats, and the title's font-name
// table that their "*" faces name.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/collections/object.h"
#include "layout/format/font_map.h"
#include "layout/format/font_object.h"

class CFontTable : public CObject {
 public:
  explicit CFontTable(int resolution = 96) : resolution_(resolution) {}
  CFontTable(const CFontTable&) = delete;
  CFontTable& operator=(const CFontTable&) = delete;
  MFCObjectType GetObjectType() const override { return MFCObjectType::FontTable; }

  // The object whose logical font equals the record (SameLogFont), or null.
  // A "*" face that the name table resolves also finds the object made for
  // it, which took character set 1.
  CFontObject* FindFont(const FontDescription& record) const;
  // The object of that logical font; a new one, made for the resolution and
  // zoom and appended, when the table has none.
  CFontObject* GetFont(const FontDescription& record, int resolution, int zoom);

  std::size_t GetCount() const { return fonts_.size(); }
  CFontObject* GetAt(std::size_t i) const { return i < fonts_.size() ? fonts_[i].get() : nullptr; }
  void DeleteAll() { fonts_.clear(); }

  // Scales every font object to the zoom at the table's resolution; their
  // fonts are made again on next use.
  void SetZoom(int zoom);

  CFontMap& GetFontMap() { return fontMap_; }
  const CFontMap& GetFontMap() const { return fontMap_; }

  int GetResolution() const { return resolution_; }
  void SetResolution(int resolution) { resolution_ = resolution; }

 private:
  // Declared first: the font objects point into it.
  CFontMap fontMap_;
  std::vector<std::unique_ptr<CFontObject>> fonts_;
  int resolution_;
};

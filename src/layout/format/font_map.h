// CFontMap: a title's font-name table. A logical font whose face begins "*"
// names an entry here by the rest of its face, so that changing one entry's
// face changes every format that names it. Each entry keeps the face read
// from the file beside the one in use, so substitutions can be undone.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections/object.h"

namespace input {
class File;
}

class CFontMapEntry : public CObject {
 public:
  CFontMapEntry(std::string name, std::string face, std::string loadedFace)
      : name_(std::move(name)), face_(std::move(face)), loadedFace_(std::move(loadedFace)) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::FontMapEntry; }

  const std::string& GetName() const { return name_; }
  const std::string& GetFace() const { return face_; }
  const std::string& GetLoadedFace() const { return loadedFace_; }
  void SetFace(std::string face) { face_ = std::move(face); }

 private:
  std::string name_;
  std::string face_;
  std::string loadedFace_;
};

class CFontMap : public CObject {
 public:
  CFontMap() = default;
  CFontMap(const CFontMap&) = delete;
  CFontMap& operator=(const CFontMap&) = delete;
  MFCObjectType GetObjectType() const override { return MFCObjectType::FontMap; }

  // Reads the table (u16 unused, u16 count, count pairs of short strings name
  // and face) and appends its entries, each face also as the loaded face.
  // A table that does not fit the file throws the file layer's overrun error
  // and appends nothing.
  void Read(input::File& file);

  // The index of the entry named `name` ignoring ASCII case, or -1.
  int Find(std::string_view name) const;

  CFontMapEntry* Add(std::string name, std::string face, std::string loadedFace);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  CFontMapEntry* GetAt(int i) const {
    return i >= 0 && i < GetCount() ? entries_[static_cast<std::size_t>(i)].get() : nullptr;
  }
  void RemoveAll() { entries_.clear(); }

  int GetZoom() const { return zoom_; }
  bool IsZoomSet() const { return zoomSet_; }
  void SetZoom(int zoom) {
    zoom_ = zoom;
    zoomSet_ = true;
  }

 private:
  std::vector<std::unique_ptr<CFontMapEntry>> entries_;
  int zoom_ = 100;
  bool zoomSet_ = false;
};

// Whether two 8-bit texts are equal when ASCII letters are taken without case.
bool EqualNoCase(std::string_view a, std::string_view b);
